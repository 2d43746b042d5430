// The base of a media player view, which turns remote keys into play state
// and speed and leaves the work to its virtual operations, and the record of
// what plays (times, counts, title) with its two helpers for the banners.
#pragma once

#include "runtime/ewstring.h"
#include "units/Core/View.h"

namespace Overlay {

class Player : public Core::View {
  EW_CLASS()
 public:
  enum : uint16_t { Playing = 1, Paused = 2, Stopped = 7 };

  Player(XObject* link, XHandle argument) : Core::View(link, argument) {}

  // Key-down events only; codes of 104 and above are not handled.
  XObject* HandleEvent(Core::Event* event) override;

  virtual void OnSetState(uint16_t state) { State = state; }
  virtual void OnSetSpeed(int32_t speed) { Speed = speed; }
  virtual void Next() {}
  virtual void Prev() {}
  virtual void Restart() {}
  virtual int32_t GetTotalItems() { return 0; }
  virtual void OnSetRepeat(uint16_t mode) { Repeat = mode; }
  virtual void OnSetRandom(uint16_t mode) { Random = mode; }
  virtual void HandleZoomChange(uint16_t factor, int32_t) { ZoomFactor = factor; }
  virtual void OnSetZoomRect(XRect rect) { ZoomRect = rect; }
  virtual bool IsRepeatModeSupported(uint16_t) { return false; }
  virtual void OnSetCurrentUID(int32_t index) { CurrentUID = index; }
  virtual int32_t OnGetCurrentUID() { return CurrentUID; }
  virtual int32_t OnGetSpeed() { return Speed; }

  uint16_t OnGetState() const { return State; }
  uint16_t OnGetRepeat() const { return Repeat; }
  uint16_t OnGetRandom() const { return Random; }
  XObject* OnGetRoot() const { return Root; }
  void OnSetRoot(XObject* value) { Root = value; }
  uint16_t OnGetZoomFactor() const { return ZoomFactor; }
  void OnSetZoomFactor(uint16_t value) { ZoomFactor = value; }
  XRect OnGetZoomRect() const { return ZoomRect; }
  uint16_t OnGetMediaType() const { return MediaType; }
  void OnSetMediaType(uint16_t value) { MediaType = value; }

  uint16_t MediaType = 0;
  uint16_t ZoomFactor = 0;
  uint16_t Random = 0;
  uint16_t Repeat = 0;
  uint16_t State = Stopped;
  int32_t Speed = 0;
  Ew::Ref<XObject> Root;
  XRect ZoomRect = {{0, 0}, {0, 0}};
  int32_t CurrentUID = 0;

 private:
  void StepSpeed(const int32_t (&cycle)[4]);
};

class PlaybackInfo : public XObject {
  EW_CLASS()
 public:
  PlaybackInfo(XObject* link, XHandle argument) : XObject(link, argument) {}

  // "hh:mm:ss", each group at least two digits; hours are not limited.
  static XString FormatTime(uint32_t seconds);
  // Percent of the duration played, rounded down; 100 at the end, 0 (with a
  // trace) without a duration or past it.
  int32_t GetProgress();

  uint16_t HasItem = 0;
  uint16_t RepeatMode = 1;
  uint16_t MediaType = 0;
  uint16_t NavStatus = 0;
  uint32_t CurrentTime = 0;
  uint32_t TotalTime = 0;
  int32_t TotalItems = 0;
  int32_t CurrentItem = 0;
  int32_t PlayRate = 0;
  Ew::String Location;
  Ew::String Title;
};

}  // namespace Overlay
