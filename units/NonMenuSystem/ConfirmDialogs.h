// The confirm types of the Yes/No dialog, the one-button dialog, and the
// lookup of a registered form's class that the dialogs address by kind.
#pragma once

#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

inline constexpr int32_t ConfirmTypeQuickSetup = 2;
inline constexpr int32_t ConfirmTypeNetflixDeactivation = 3;
inline constexpr int32_t ConfirmType3DTimeElapsed = 4;
inline constexpr int32_t ConfirmTypeVuduDeactivation = 5;
inline constexpr int32_t ConfirmTypeUSBUpgrade = 6;
inline constexpr int32_t ConfirmTypeResetAllPicture = 17;
inline constexpr int32_t ConfirmTypeResetAdvancedPicture = 18;
inline constexpr int32_t ConfirmTypeResetExpertPicture = 19;
inline constexpr int32_t ConfirmTypeResetColorTemperature = 20;
inline constexpr int32_t ConfirmTypeCopyToAllInputs = 21;
inline constexpr int32_t ConfirmTypeResetBaseColor = 22;
inline constexpr int32_t ConfirmTypeResetTV = 33;
inline constexpr int32_t ConfirmTypeDeletePin = 34;
inline constexpr int32_t ConfirmTypeResetRating = 35;
inline constexpr int32_t ConfirmTypeDelete3DPin = 36;
inline constexpr int32_t ConfirmTypeResetAutoInput = 37;
inline constexpr int32_t ConfirmTypeResetRRT = 38;
inline constexpr int32_t ConfirmTypeResetChBrowser = 39;
inline constexpr int32_t ConfirmTypeResetDigitalCC = 40;
inline constexpr int32_t ConfirmTypeResetPicturePosition = 41;
inline constexpr int32_t ConfirmTypeResetPCSettings = 42;
inline constexpr int32_t ConfirmTypeYahooReset = 43;
inline constexpr int32_t ConfirmTypeUpgradeReminder = 49;
inline constexpr int32_t ConfirmTypeLongUpgrade = 50;
inline constexpr int32_t ConfirmTypeResetAudio = 51;
inline constexpr int32_t ConfirmTypeResetCC = 52;
inline constexpr int32_t ConfirmTypeResetLocks = 53;
inline constexpr int32_t ConfirmTypeResetScreenSaver = 54;
inline constexpr int32_t ConfirmTypeStartRecord = 55;
inline constexpr int32_t ConfirmTypeStopRecord = 56;
inline constexpr int32_t ConfirmTypeStartTimeshift = 57;
inline constexpr int32_t ConfirmTypeStopTimeshift = 58;
inline constexpr int32_t ConfirmTypeDeleteFile = 59;
inline constexpr int32_t ConfirmTypeResetScaleWindow = 60;
inline constexpr int32_t ConfirmTypeDeleteRecordedShow = 61;
inline constexpr int32_t ConfirmTypeDeleteScheduledRecord = 62;
inline constexpr int32_t ConfirmTypeTimerStandby = 63;
inline constexpr int32_t ConfirmTypeTimerRecordWarning = 64;
inline constexpr int32_t ConfirmTypeDeleteEPGRecord = 66;
inline constexpr int32_t ConfirmTypeDeleteChannelLogo = 67;
inline constexpr int32_t ConfirmTypeUSBDiskFAT32 = 68;
// The set's USB disk is mounted with a FAT file system, which cannot hold
// recordings: the disk that the FAT32 warning offers to format.
bool UsbDiskNeedsFormat();

// Kinds of item a MSG_DELETE_ITEM asks the screen that asked to delete.
inline constexpr int32_t DeleteItemMovieFile = 1;
inline constexpr int32_t DeleteItemRecordedShow = 2;
inline constexpr int32_t DeleteItemScheduledRecord = 3;
inline constexpr int32_t DeleteItemEPGRecord = 4;
inline constexpr int32_t DeleteItemChannelLogo = Constants::DELETE_CHANNEL_LOGO;

// The notice with one button: OK leaves to the next screen.
class ConfirmOneOptionDialog : public ConfirmOptionDialog {
  EW_CLASS()
 public:
  ConfirmOneOptionDialog(XObject* link, XHandle argument);

  void Refresh() override;
  void OnSetYesButtonLabel(XString label) override;
  // The help bar of the focused button, through the controller.
  void UpdateHelp(XObject* sender);

  SkinBin::Button OkButton{this, 0};
};

// A button of the dialogs' look: the medium font, the standard text colour
// in every state, the two pictures and the action of OK.
void SetUpDialogButton(Button::Button& button, XRect bounds, XString text, XSlot action,
                       const XVariant<XResourceData>& normalArt, const XVariant<XResourceData>& focusedArt);

// Yes and No of a question, each of the dialog's item size, centred with a
// 20-pixel gap, 25 pixels above the bottom.
void PlaceButtonPair(const ConfirmOptionDialog& dialog, Core::Group& yes, Core::Group& no);

// The class of the first form registered with the message agent that
// matches; null when none does. Forms of units above this one are found by
// what they are, not by name.
XClass RegisteredFormClass(bool (*matches)(XObject* form));

}  // namespace NonMenuSystem
