// The framed pop-ups of the channel screens, and the parts that the channel
// scan and the guide data scan share: the progress dialog and the dialog
// that says no signal was found.
#pragma once

#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace SkinBin {
class Wrapper;
}

namespace Channels {

// Help-bar masks of these screens.
inline constexpr int32_t HelpStop = NonMenuSystem::HelpExit;
inline constexpr int32_t HelpSelectEnterBack = NonMenuSystem::HelpReturn | NonMenuSystem::HelpOk | NonMenuSystem::HelpLR;
inline constexpr int32_t HelpWatchPageBack =
    NonMenuSystem::HelpReturn | NonMenuSystem::HelpPageUD | NonMenuSystem::HelpOk;

// The colours of labels (titles, column headers) and of plain texts.
inline constexpr XColor LabelColor{122, 145, 189, 255};
inline constexpr XColor TextColor{200, 200, 200, 255};

SkinBin::Wrapper* Device();
// A text of the unit in the current language.
XString Text(const XVariant<XStringConst>& record);
// Texts joined with commas, as the help bar takes them.
XString HelpList(std::initializer_list<XString> texts);
// Which kinds of channel a search looks for: a digital tuner finds digital
// channels only, any other tuner what the stored "AddAnalog" and
// "AddDigital" ask for (both on while they were never set).
struct ChannelKinds {
  bool analog;
  bool digital;
};
ChannelKinds KindsToScan();
// "Auto Tuning (Cable)" or "(Antenna)", then the tuner of the source.
XString ScanCaption(int32_t medium, int32_t source);

// The height a hint text needs at the given width, at least `least`: the
// dialogs' foot grows by a line rather than cut a longer translation.
int32_t HintHeight(Views::MultilineText& text, int32_t width, int32_t least);

// Closes the dialog and opens its NextState with its open mode (from the
// menus or not), setting no previous state.
void OpenNextState(NonMenuSystem::WidgetClass& dialog);

// The base of the channel pop-ups: the framed pop-up with 280 x 220 bounds.
class ChannelsDialogClass : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  ChannelsDialogClass(XObject* link, XHandle argument);

  // Where the dialog's content starts: below the caption's divider, or
  // below the frame when no caption shows.
  int32_t ContentTop() const;
  // Shows a help line through the pop-up subsystem that opened the dialog.
  void ShowHelp(int32_t mask, XString texts);
};

// The confirmation before a scan: one "Start Scan" button.
class ScanConfirmDialog : public NonMenuSystem::ConfirmOneOptionDialog {
  EW_CLASS()
 public:
  ScanConfirmDialog(XObject* link, XHandle argument);

  void EnterNextState(XObject* sender) override;

 protected:
  // Stores the type, then the texts under the caption.
  void SetTexts(int32_t type, XString caption);
};

// The progress dialog of a scan: a progress line with a count beside it,
// the channel being scanned, and "Waiting..." until the scan starts. It never
// closes by time-out.
class ScanDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  ScanDialog(XObject* link, XHandle argument);

  void Refresh() override;

  // On: only "Waiting..." shows; off: the progress views show instead.
  void ShowWaiting(bool on);
  // The progress bar and its percent text.
  void ShowPercent(int32_t percent);

  Views::Text ProgressLabel{this, 0};
  Views::Text CountLabel{this, 0};
  Views::Text PercentText{this, 0};
  SkinBin::ProgressWyr ProgressBar{this, 0};
  Views::Text CountText{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text WaitingText{this, 0};
  // Layout anchors only.
  Views::Rectangle ProgressBand{this, 0};
  Views::Rectangle ChannelBand{this, 0};
  Views::Rectangle Separator{this, 0};
};

// No channel was found: the message and "OK" and "Exit" buttons, which
// Left and Right move between.
class ScanErrorDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  ScanErrorDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  virtual void ExitSlot(XObject* sender);

  Views::MultilineText Message{this, 0};
  SkinBin::Button OkButton{this, 0};
  SkinBin::Button ExitButton{this, 0};
};

}  // namespace Channels
