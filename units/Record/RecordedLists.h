// The lists of the recordings on the USB disk: the full list of the
// recording history and the quick list of the last three recordings.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Record/RowTexts.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

// Carries one recording from the table to a row and back out of it. The defaults describe a row
// without a recording, which SetData relies on when it gets no courier.
class RecordedShowsListCourier : public ListCourier {
  EW_CLASS()
 public:
  RecordedShowsListCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  // True only when the values come from a table entry; the views that make sense for a recording
  // alone depend on it.
  bool InfoValid = false;
  uint8_t EntryFlag = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t RecordDuration = 0;  // seconds
  Ew::String Description;
  int32_t EntryNumber = 0;
  int32_t EntryKey = 0;  // the record id
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  Ew::Ref<Structures::LocalTime> SecondTime;  // the programme's start
  int32_t EntryValue = 0;                     // the programme's minutes
  int32_t TunerId = 0;
  int32_t MapId = 0;
  Ew::String FileName;
  Ew::String ProgramTitle;
  // RecordedRow sets this to complete for each entry it finds; 0 stays on the message row and on
  // blank rows.
  int32_t Status = 0;
  bool CaptionFlag = false;
  int32_t Rating = 0;
};

// Keeps a recording's values in fields and shows part of them in its views. The setters for start
// time, tuner, duration, status and file name update both, so assigning those fields directly
// would leave the old text or image on screen.
class RecordedShowsListItem : public ListItem {
  EW_CLASS()
 public:
  RecordedShowsListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetRecordStartTime(Structures::LocalTime* value);
  Structures::LocalTime* OnGetRecordStartTime() const { return RecordStartTime; }
  void OnSetTunerId(int32_t value);
  int32_t OnGetTunerId() const { return TunerId; }
  // Has no view, so storing the value is enough.
  void OnSetMapId(int32_t value) { MapId = value; }
  int32_t OnGetMapId() const { return MapId; }
  void OnSetRecordDuration(int32_t value);
  int32_t OnGetRecordDuration() const { return RecordDuration; }
  void OnSetStatus(int32_t value);
  int32_t OnGetStatus() const { return Status; }
  void OnSetFileName(XString value);
  XString OnGetFileName() const { return FileName; }

  bool InfoValid = false;
  uint8_t EntryFlag = 0;
  Ew::String Description;
  int32_t EntryNumber = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t EntryKey = 0;
  int32_t TunerId = 0;
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  int32_t MapId = 0;
  int32_t EntryValue = 0;
  Ew::Ref<Structures::LocalTime> SecondTime;
  Ew::String ProgramTitle;
  // In seconds, as in the courier.
  int32_t RecordDuration = 0;
  int32_t Status = 0;
  Ew::String FileName;
  bool CaptionFlag = false;
  int32_t Rating = 0;
  // Each row loads its own set of clock names in its constructor.
  Record::RowNames Names;
  Views::Text DateText{this, 0};
  Views::Text TimeText{this, 0};
  Views::Image InputImage{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text FileNameText{this, 0};
  Views::Text DurationText{this, 0};
  Views::Image StatusImage{this, 0};
};

// What both recorded-show lists publish of their focused row.
class RecordedShowsListBase : public ListClass {
  EW_CLASS()
 public:
  RecordedShowsListBase(XObject* link, XHandle argument) : ListClass(link, argument) {}

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void forceReload(XObject* sender) override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  XString GetStringParam() override;

  // Ignores its argument and reads the list's current focus, so it can serve as a focus slot and
  // also be called directly.
  void DoFocus(XObject* sender);
  // Only stores the slot; the first signal comes with the next DoFocus that finds a focused row.
  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }
  // The focused row, when it shows a recording.
  RecordedShowsListItem* FocusedShow();

  // From here to Rating, apart from the slot, the fields are copies taken at the last DoFocus.
  // They do not follow later changes in the row by themselves.
  bool InfoValid = false;
  uint8_t EntryFlag = 0;
  // Taken from the row's Text rather than its ProgramTitle, so it is not limited to rows with a
  // recording.
  Ew::String Title;
  Ew::Ref<Structures::LocalTime> SecondTime;
  int32_t EntryValue = 0;
  Ew::String Description;
  int32_t EntryNumber = 0;
  int32_t ItemIndex = 0;
  XSlot OnProgramChanged;
  bool CaptionFlag = false;
  int32_t Rating = 0;

 protected:
  // At most three recordings, the most recent.
  bool PreviewOnly = false;
};

// Shows eight rows at a time and asks for the full history, as PreviewOnly keeps its default of
// false.
class RecordedShowsList : public RecordedShowsListBase {
  EW_CLASS()
 public:
  RecordedShowsList(XObject* link, XHandle argument);
  void Refresh() override;

  // The arrows are placed from the list's right and bottom edges, so they are set again in each
  // Refresh.
  Forms::ImageIndicator PrevIndicator{this, 0};
  Forms::ImageIndicator NextIndicator{this, 0};
};

// Differs from the full list only in its constructor: three rows, no arrows and the preview flag.
class Last5RecordedShowsList : public RecordedShowsListBase {
  EW_CLASS()
 public:
  Last5RecordedShowsList(XObject* link, XHandle argument);
};

}  // namespace ListForm
