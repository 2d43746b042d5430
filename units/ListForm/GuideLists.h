// The programme guide's lists: the channel column and the programme column
// of the full guide, and the programme list of the mini guide. Their rows
// come from the device interface's guide channel table and its single table
// of guide events, which the programme lists fill eight programmes at a time.
#pragma once

#include "units/Constants/Messages.h"
#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

// What the guide lists ask of the full guide that holds them, which belongs
// to a later unit: its class, and its pop-up subsystem's waiting circle and
// message bar. The guide enters these when it starts.
struct GuideHostHooks {
  XClass FullGuide = nullptr;
  // The pop-up subsystem of a full guide; null when it has none.
  XObject* (*PopupSystemOf)(XObject* guide) = nullptr;
  void (*ShowWaitingCircle)(XObject* popupSystem, int32_t mode, int32_t image) = nullptr;
  void (*ShowMessage)(XObject* popupSystem, int32_t type) = nullptr;
};
void SetGuideHostHooks(const GuideHostHooks& hooks);
const GuideHostHooks& GetGuideHostHooks();

// What the Record key on a programme asks of the guide recording-timer
// dialog: the schedule kind of its open parameter (3 the programme on air,
// 2 a later one), its open mode, whether it edits an existing timer and may
// delete it, and the programme's start, length and title.
class GuideRecordRequest : public XObject {
  EW_CLASS()
 public:
  GuideRecordRequest(XObject* link, XHandle argument) : XObject(link, argument) {}

  int32_t ScheduleKind = 2;
  int32_t OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  bool IsUpdate = false;
  bool CanDelete = false;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 0;  // seconds
  Ew::String Caption;
  // The device interface holds the programme's own source and channel.
  bool HasPresetChannel = false;
};
// Opens the guide recording-timer dialog through the pop-up subsystem for
// the request: the recording screens enter it. Returns the dialog, or null.
using GuideRecordOpener = XObject* (*)(XObject* popupSystem, GuideRecordRequest* request);
void SetGuideRecordOpener(GuideRecordOpener opener);
GuideRecordOpener GetGuideRecordOpener();

// The pop-up subsystem of the full guide holding a column (the column's
// owner's owner), or null; and its waiting circle, when there is one.
XObject* GuidePopupSystemOf(Core::Group* list);
void GuideWaitingCircle(Core::Group* list, int32_t mode, int32_t image);

// The record toggle of a guide row (the Record key): the no-free-timer or
// timer-in-use message, or the recording-timer dialog for the programme.
// Nothing happens unless `list` sits in a full guide with a pop-up subsystem.
void ToggleGuideRecord(Core::Group* list, int32_t recordType, int32_t timerId, int32_t itemIndex,
                       Structures::LocalTime* start, int32_t minutes, XString title, bool presetChannel = false);

// The column keys of a list that reads its rows a page at a time: a key
// that would pass the last row loaded has the next page read first (when
// `morePages` says there is one); every key reports the move.
XObject* HandlePagedKeys(ListClass& list, Core::Event* event, bool (*morePages)(), void (*readPage)(ListClass& list));

// The marks of a scheduled recording by repeat type 1-5, active or not; null
// for type 0. Any other type gives `previous`.
Resources::Bitmap* RecordMarkBitmap(int32_t recordType, bool active, Resources::Bitmap* previous);

// Channel column

class EPGChannelCourier : public ListCourier {
  EW_CLASS()
 public:
  EPGChannelCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t LogoIndex = 0;
};

class EPGChannelItem : public ListItem {
  EW_CLASS()
 public:
  EPGChannelItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  void HandleFocus(bool focused) override;

  void OnSetLogoIndex(int32_t index);
  int32_t OnGetLogoIndex() const { return LogoIndex; }
  void OnSetIsDigital(bool value) { IsDigital = value; }
  bool OnGetIsDigital() const { return IsDigital; }

  bool IsDigital = true;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t LogoIndex = 0;
  Views::Text ChannelNumberText{this, 0};
  Views::Image FocusArrow{this, 0};
  Views::Image LogoImage{this, 0};
};

class EPGChannelList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t DwellTime = 500;

  EPGChannelList(XObject* link, XHandle argument);

  // Loads the guide channel table anew and opens on the channel watched.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  int32_t GetFocusItemIndex() override;

  // Every focus change starts the dwell anew.
  void DoFocus(XObject* sender);
  // The dwell ran out: tune the focused channel, or show its programmes.
  void TuneToChannel(XObject* sender);

  void OnSetOnFocusChanged(XSlot value) { OnFocusChanged = value; }
  XSlot OnGetOnFocusChanged() const { return OnFocusChanged; }

  // Set by the guide while live television is paused or recorded: the
  // dwell then only moves the guide.
  bool TuneLocked = false;
  // A dwell action or the guide's loading is under way: the column's
  // navigation keys only report the move.
  bool Busy = false;
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  Core::Timer DwellTimer{this, 0};
  XSlot OnFocusChanged;
  // The channel whose programmes the guide shows.
  Ew::Ref<Structures::VirtualChannel> GuideChannel;
};

// Programme column

class EPGProgramListCourier : public ListCourier {
  EW_CLASS()
 public:
  EPGProgramListCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t RecordActive = 0;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 0;  // minutes
  int32_t RecordType = 0;
  int32_t TimerId = 0;
};

class EPGProgramListItem : public ListItem {
  EW_CLASS()
 public:
  EPGProgramListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetStartTime(Structures::LocalTime* time);
  Structures::LocalTime* OnGetStartTime() const { return StartTime; }
  void OnSetRecordType(int32_t type);
  int32_t OnGetRecordType() const { return RecordType; }

  uint8_t RecordActive = 0;
  int32_t Duration = 0;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t RecordType = 0;
  int32_t TimerId = 0;
  Views::Text DateText{this, 0};
  Views::Text TimeText{this, 0};
  Views::Image RecordMark{this, 0};
  Ew::String MonthNames[12];
};

class EPGProgramList : public ListClass {
  EW_CLASS()
 public:
  EPGProgramList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Updates or clears the focused row's recording mark; the list takes no
  // other message.
  void HandleMessage(Structures::Message* message) override;
  void Refresh() override;

  // Shows the channel's programmes from the one on air, eight at first.
  void OnSetm_channel(Structures::VirtualChannel* channel);
  Structures::VirtualChannel* OnGetm_channel() const { return m_channel; }
  // Reads the next page of programmes, unless the guide has no more.
  void UpdateEPGbyPage();
  void DoFocus(XObject* sender);
  // The Record key on a programme row.
  void ToggleRecord(XObject* sender);

  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }

  Ew::Ref<Structures::VirtualChannel> m_channel;
  // The data index of the focused programme.
  int32_t FocusedIndex = 0;
  XSlot OnProgramChanged;
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
};

// Mini guide

class MiniGuideListCourier : public ListCourier {
  EW_CLASS()
 public:
  MiniGuideListCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t RecordActive = 0;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 0;  // minutes
  int32_t RecordType = 0;
  int32_t TimerId = 0;
};

class MiniGuideListItem : public ListItem {
  EW_CLASS()
 public:
  MiniGuideListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetStartTime(Structures::LocalTime* time);
  Structures::LocalTime* OnGetStartTime() const { return StartTime; }
  void OnSetRecordType(int32_t type);
  int32_t OnGetRecordType() const { return RecordType; }

  uint8_t RecordActive = 0;
  int32_t Duration = 0;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t RecordType = 0;
  int32_t TimerId = 0;
  Views::Text TimeText{this, 0};
  Views::Image RecordMark{this, 0};
};

class MiniGuideList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t ProgrammeCount = 10;

  MiniGuideList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Reloads the watched channel's programmes from the one on air; at least
  // one row, which says so when there are none.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void DoFocus(XObject* sender);

  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }

  int32_t FocusedIndex = 0;
  XSlot OnProgramChanged;
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
};

}  // namespace ListForm
