/*
 * Turns changes in the list of open forms into calls that tell the device what kind of display is
 * up. Inserting or deleting updates the base list first and then posts UpdateUIStatus, which looks
 * at the whole list rather than at the form that changed. Four flags remember what was last
 * reported, so an old kind is withdrawn under the number it was announced with.
 */
#include "units/WidgetManager/ProductWidgetManager.h"

#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(SkinBin::WidgetManager, WidgetManager::WidgetManager)

namespace SkinBin {

namespace {

constexpr int32_t PopupKind = 1, MenuKind = 2, ChannelEntryKind = 3;

}  // namespace

void WidgetManager::InsertForm(Primitives::KeyRoutingForm* form) {
  // Asked before the base call, because afterwards the list holds the form and no longer looks
  // empty.
  if (Empty()) FirstFormPending = true;
  ::WidgetManager::WidgetManager::InsertForm(form);
  EwPostSignal(Ew::MakeSlot<&WidgetManager::UpdateUIStatus>(this));
}

void WidgetManager::DeleteForm(Primitives::KeyRoutingForm* form) {
  ::WidgetManager::WidgetManager::DeleteForm(form);
  EwPostSignal(Ew::MakeSlot<&WidgetManager::UpdateUIStatus>(this));
}

void WidgetManager::UpdateUIStatus(XObject*) {
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(::MainApp::Wrapper);
  // The option pop-ups left the picture-size dialog's id; they are still reported with it.
  bool menu = HasWidgetInGroup(WinIDs::WIN_GROUP_Menus) ||
              HasWidget(NewIdList({WinIDs::WIN_ID_ExternalInputDialog, WinIDs::WIN_ID_PictureSizeDialog,
                                   WinIDs::WIN_ID_PinEntry, WinIDs::WIN_ID_KeyPad,
                                   WinIDs::WIN_ID_OptionDialogWithCaption, WinIDs::WIN_ID_SleepTimerDialog}));
  bool channelEntryOpen = FindForm(WinIDs::WIN_ID_ChannelEntry) != nullptr;
  if (menu) {
    if (!MenuReported) {
      // A pop-up or channel entry reported earlier is withdrawn before the menu is announced. A
      // channel entry that is still open keeps its flag.
      if (ChannelEntryReported && !channelEntryOpen) {
        device->ReportInputOSDStatus(ChannelEntryKind, false);
        ChannelEntryReported = false;
      } else if (InputOSDReported) {
        device->ReportInputOSDStatus(PopupKind, false);
        InputOSDReported = false;
      }
      device->ReportGraphicsStatus(false, true);
      device->ReportInputOSDStatus(MenuKind, true);
      MenuReported = true;
    }
    FirstFormPending = false;
    return;
  }
  // These bars never count as an on-screen display of their own.
  bool visible = HasWidgetExcept(NewIdList({WinIDs::WIN_ID_VolumeBar, WinIDs::WIN_ID_MuteBar,
                                            WinIDs::WIN_ID_DirectMessageBar,
                                            WinIDs::WIN_ID_RecordPlaybackFullscreenDialog}));
  if (MenuReported) device->ReportInputOSDStatus(MenuKind, false);
  bool empty = Empty();
  // A first form that is only a volume bar gives visible false with both flags false, yet
  // FirstFormPending still forces the graphics report.
  bool due = empty || MenuReported || FirstFormPending || (ChannelEntryReported || InputOSDReported) != visible;
  if (due) {
    // The earlier flag counts too, so a channel entry that has just closed is withdrawn as kind 3,
    // not as kind 1.
    if (channelEntryOpen || ChannelEntryReported) {
      device->ReportInputOSDStatus(ChannelEntryKind, visible);
      ChannelEntryReported = visible;
    } else {
      device->ReportInputOSDStatus(PopupKind, visible);
      InputOSDReported = visible;
    }
    device->ReportGraphicsStatus(false, !empty);
  }
  MenuReported = false;
  FirstFormPending = false;
}

}  // namespace SkinBin
