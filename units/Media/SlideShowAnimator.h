// The engine of the photo viewer: decodes the pictures of a playlist one
// ahead into two canvases, shows them through two scalable image views,
// switches between them with a transition after the display interval, steps
// back and forth, jumps, rotates and zooms, and reports each change as a
// status event broadcast from its root.
#pragma once

#include "units/Core/Timer.h"
#include "units/Effects/Effects.h"
#include "units/Graphics/Canvas.h"
#include "units/ListWidgets/DataModel.h"
#include "units/Media/DataItems.h"
#include "units/Media/OverlayPlayer.h"
#include "units/Media/ScalableImage.h"
#include "units/Views/Text.h"

namespace Events {
class StatusEvent;
}

namespace Media {

class SlideShowAnimator : public Overlay::Player {
  EW_CLASS()
 public:
  // States beyond the player's: stepping back, and running without effects.
  enum : uint16_t { Stepping = 10, RunningPlain = 11 };
  enum : uint16_t { EffectNone = 0, EffectHScroll = 1, EffectFade = 2, EffectKenBurns = 3, EffectShutter = 4,
                    EffectVScroll = 5 };
  static constexpr int32_t ScreenWidth = 960;
  static constexpr int32_t ScreenHeight = 540;
  static constexpr int32_t IntervalCount = 7;
  // The interval the settings store starts with, for a stored value that
  // names no interval.
  static constexpr int32_t DefaultInterval = 1;
  // A decode that has not answered by then counts as failed, so that the
  // show goes on (set's clock).
  static constexpr int32_t DecodeTimeoutMs = 10000;

  SlideShowAnimator(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetState(uint16_t state) override;
  void OnSetSpeed(int32_t speed) override;
  void Next() override;
  void Prev() override;
  void Restart() override;
  int32_t GetTotalItems() override;
  void OnSetRepeat(uint16_t mode) override;
  void OnSetRandom(uint16_t mode) override;
  void HandleZoomChange(uint16_t factor, int32_t direction) override;
  void OnSetZoomRect(XRect rect) override;
  bool IsRepeatModeSupported(uint16_t mode) override { return mode == 1 || mode == 2; }
  void OnSetCurrentUID(int32_t index) override;
  int32_t OnGetCurrentUID() override;
  // The interval setting as stored; a value that names no interval reads
  // as the default one.
  int32_t OnGetSpeed() override;

  // The effect applies only while playing with effects (state 1).
  uint16_t OnGetEffect() const { return State == Playing ? Effect : uint16_t{EffectNone}; }
  void OnSetEffect(uint16_t value) { Effect = value; }
  int32_t OnGetEffectValue() const { return EffectValue; }
  // One transition frame.
  void OnSetEffectValue(int32_t value);
  ListWidgets::DataSource* OnGetPlaylist() const { return Playlist; }
  void OnSetPlaylist(ListWidgets::DataSource* value) { Playlist = value; }
  ScalableImage* OnGetImageA() const { return ImageA; }
  void OnSetImageA(ScalableImage* value) { ImageA = value; }
  ScalableImage* OnGetImageB() const { return ImageB; }
  void OnSetImageB(ScalableImage* value) { ImageB = value; }
  XRect OnGetBounds() const { return Bounds; }
  void OnSetBounds(XRect value) { Bounds = value; }
  uint16_t OnGetEffectRandom() const { return EffectRandom; }
  void OnSetEffectRandom(uint16_t value) { EffectRandom = value; }
  XSlot OnGetGetRandomEffect() const { return GetRandomEffect; }
  void OnSetGetRandomEffect(XSlot value) { GetRandomEffect = value; }

  // The URI of the picture on screen; null without one.
  XString GetCurrentURI();
  void TriggerDecode();
  void DoDecodeNext(XObject* sender);
  void DecodeItem(PictureDataItem* item, Graphics::Canvas* canvas);
  void IncomingPicture(PictureDataItem* item);
  void UpdateCurrent();
  void InterNone();
  void InterFade(int32_t value);
  void InterHScroll(int32_t value);
  void InterVScroll(int32_t value);
  void InterShutter(int32_t value);
  void DoIntraFrame(XObject* sender);
  void IntraKenBurns();
  // Direction 0 turns clockwise by a quarter, any other anticlockwise.
  void RotatePicture(int32_t direction);
  void ResetOrentation();
  // Draws InvalidText into the canvas of the picture waiting to be shown.
  void ShowInvalidText();
  static int32_t GetRandomNumber();
  void RandomEffectSlot(XObject* sender);
  void DecodeTimedOut(XObject* sender);

  bool PrevRequested = false;
  bool NextRequested = false;
  uint16_t EffectRandom = 1;
  uint16_t PrevState = 0;
  uint16_t Effect = EffectNone;
  Effects::Int32Effect TransitionEffect{this, 0};
  Core::Timer IntraFrameTimer{this, 0};
  int32_t EffectValue = 0;
  Ew::Ref<ListWidgets::DataSource> Playlist;
  Ew::Ref<ScalableImage> ImageA;
  Ew::Ref<ScalableImage> ImageB;
  XRect Bounds{{0, 0}, {0, 0}};
  Ew::Ref<PictureDataItem> Current;
  int32_t Intervals[IntervalCount] = {3000, 5000, 10000, 15000, 30000, 60000, 90000};
  int8_t SinTable[120] = {};
  int8_t CosTable[120] = {};
  int32_t KenBurnsFrame = 0;
  Graphics::Canvas CanvasA{this, 0};
  Graphics::Canvas CanvasB{this, 0};
  Ew::Ref<PictureDataItem> NextItem;
  Views::Text InvalidText{this, 0};
  int32_t RequestedIndex = -1;
  Ew::Ref<PictureDataItem> PendingItem;
  XSlot GetRandomEffect;
  Core::Timer DecodeTimeout{this, 0};

 private:
  ScalableImage* CurrentView();
  ScalableImage* OtherView();
  Graphics::Canvas* CanvasOf(ScalableImage* view, Graphics::Canvas* own);
  bool IsShowCanvas(Graphics::Canvas* canvas);
  void Broadcast(Events::StatusEvent* event);
  Events::StatusEvent* Status(uint16_t code, int32_t sub0 = 0, int32_t sub1 = 0, int32_t sub2 = 0, int32_t sub3 = 0);
  int32_t IntervalMs() { return Intervals[OnGetSpeed()]; }
  void Place(ScalableImage* view, XRect bounds, XRect source, int32_t opacity, bool visible);
  void RedrawViews();
};

}  // namespace Media
