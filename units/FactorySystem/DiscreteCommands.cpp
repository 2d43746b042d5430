// Discrete remote commands: a picture mode, a picture size, an input or the
// mute state chosen directly, with the situations that refuse or ignore them.
#include "FactoryTextsStrings.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactorySystem.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PictureSizeDialog.h"
#include "units/NonMenuSystem/VolumeBars.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace FactorySystem {

using OptionDatabase::OptionDataClass;

namespace {

struct CommandValue {
  uint32_t command;
  int32_t value;
};

constexpr CommandValue kPictureModes[] = {{0x40BE50, 0}, {0x40BFCD, 1}, {0x40BFCE, 2}, {0x40BFCF, 3},
                                          {0x40BE57, 4}, {0x40BE51, 5}, {0x40BE52, 6}, {0x40BE53, 7}};
// Two commands share value 0; SetPictureOption tells them apart by the caption they require.
constexpr CommandValue kPictureSizes[] = {{0x40BFD1, 0}, {0x40BE55, 0}, {0x40BFCB, 1}, {0x40BFC1, 2},
                                          {0x40BFC2, 3}, {0x40BFC3, 4}, {0x40BE54, 5}, {0x40BE56, 7}};
// Zero means sound on; SetMute shows the mute bar for the other values and closes it for 0.
constexpr CommandValue kMutes[] = {{0x40BE80, 2}, {0x40BE81, 0}, {0x40BE82, 1}};

struct InputCommand {
  uint32_t command;
  int32_t type, ordinal;
};
// Type and ordinal are passed to GetSourceByType: 0x40BF23 asks for the second source of type 4.
constexpr InputCommand kInputs[] = {{0x40BF20, 2, 1}, {0x40BF21, 2, 2}, {0x40BF22, 4, 1}, {0x40BF23, 4, 2},
                                    {0x40BF24, 5, 1}, {0x40BF25, 5, 2}, {0x40BF39, 5, 3}, {0x40BF3A, 5, 4},
                                    {0x40BF3B, 6, 1}, {0x40BF3D, 1, 1}};

struct KeyCommand {
  uint32_t command;
  uint16_t key;
};
constexpr KeyCommand kKeys[] = {{0x40BF10EF, Core::Mute}, {0x40BF13EC, Core::Audio}, {0x40BE43, Core::ThreeD}};

// Linear search; nullptr means the command is not in the table, which the Is... tests below rely
// on.
template <class Row, size_t N>
const Row* Find(const Row (&table)[N], uint32_t command) {
  for (const Row& row : table)
    if (row.command == command) return &row;
  return nullptr;
}

bool IsPictureMode(uint32_t c) { return Find(kPictureModes, c) != nullptr; }
bool IsPictureSize(uint32_t c) { return Find(kPictureSizes, c) != nullptr; }
bool IsMute(uint32_t c) { return Find(kMutes, c) != nullptr; }
// 0x40BF3C is an input command without an input.
bool IsInput(uint32_t c) { return (c >= 0x40BF20 && c <= 0x40BF25) || (c >= 0x40BF39 && c <= 0x40BF3D); }

bool AnyOpen(std::initializer_list<int32_t> ids) { return MainApp::Widgets()->HasWidget(SkinBin::NewIdList(ids)); }

// A missing widget name counts as not showing it, so the comparison never sees a null name.
bool ShowsOobe(SkinBin::Wrapper* device) {
  XString name = device->GetYahooWidgetName();
  return name && EwCompString(name, Strings::Text(FactoryTexts::OOBE)) == 0;
}

bool TunerShown(SkinBin::Wrapper* device) {
  return Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0)));
}

}  // namespace

// An unknown command gives 0, which is also a real value, so callers must have classified the
// command first.
int32_t FactorySystem::Command2Value(uint32_t command) {
  // The braces list pointers to both tables, which works only while the two have the same number
  // of rows; kMutes is shorter and is searched separately.
  for (const auto* table : {&kPictureModes, &kPictureSizes})
    if (const CommandValue* row = Find(*table, command)) return row->value;
  if (const CommandValue* row = Find(kMutes, command)) return row->value;
  return 0;
}

int32_t FactorySystem::Command2SrcId(uint32_t command) {
  const InputCommand* row = Find(kInputs, command);
  if (!row) return -1;
  return MainApp::DeviceInterface()->GetSourceByType(0, row->type, row->ordinal);
}

// Sends a key press through the root, so the command takes the same path as an ordinary key. No
// release event follows.
void FactorySystem::DiscreteKey2KeyEvent(uint32_t command) {
  const KeyCommand* row = Find(kKeys, command);
  Core::Root* root = GetRoot();
  if (!row || !root) return;
  auto* key = Ew::New<Core::KeyEvent>();
  key->Initialize(row->key, true);
  root->DispatchEvent(key);
}

// Decides whether the current screen lets a command through; false means it is dropped without a
// message. This is more than a query: for an input or picture size it may request the TV resources
// or end the Yahoo app, so call it only when the command is about to be carried out. The
// open-window tests come first and settle the answer before the app tests are reached.
bool FactorySystem::DiscreteKeyNeedHandled(uint32_t command) {
  using namespace WinIDs;
  if (IsMute(command)) return true;
  if (AnyOpen({WIN_ID_PhotoMultiView, WIN_ID_MovieListView, WIN_ID_MusicListView, WIN_ID_MusicPlayer,
               WIN_ID_MusicPlayerDMR}))
    return false;
  // Photo views accept just the picture modes with values 0, 5, 1 and 2; sizes and inputs are
  // dropped.
  if (AnyOpen({WIN_ID_PhotoSingleView, WIN_ID_PhotoSingleViewDMR, WIN_ID_PhotoFrame}))
    return command == 0x40BE50 || command == 0x40BE51 || command == 0x40BFCD || command == 0x40BFCE;
  // Movie players drop inputs and the picture modes with values 6 and 7, and let sizes through to
  // the next check.
  if (AnyOpen({WIN_ID_MoviePlayer, WIN_ID_MoviePlayerDMR}))
    return !IsInput(command) && command != 0x40BE52 && command != 0x40BE53;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (IsInput(command)) {
    if (device->IsYahoo()) {
      if (ShowsOobe(device)) return false;
      device->RequestTVResources();
    }
    if (device->IsFlashlite()) return false;
    if (device->IsVuduDock()) return false;
    return true;
  }
  if (IsPictureSize(command) && device->IsYahoo()) {
    if (ShowsOobe(device)) return false;
    device->TerminateYahooApp();
    return true;
  }
  if (IsPictureMode(command) && device->IsYahoo()) return !ShowsOobe(device);
  return true;
}

// The second gate: unlike DiscreteKeyNeedHandled, a refusal here is shown to the user as a
// message. Mute passes in all situations.
bool FactorySystem::IsDiscreteKeyNotAvailable(uint32_t command) {
  using namespace WinIDs;
  if (IsMute(command)) return false;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  bool refused = false;
  if (TunerShown(device) && (command == 0x40BE55 || command == 0x40BE56 || command == 0x40BE52 || command == 0x40BE53))
    refused = true;
  if (device->OnGetLocation() == 0 && command == 0x40BE51) {
    // ProcessDiscreteCommand has already released the freeze by now, so the device alone would say
    // "not frozen"; FrozenAtCommand keeps the earlier state. A frozen picture with no window open
    // therefore does not count as nothing open.
    bool frozen = FrozenAtCommand || device->OnGetIsFrozen();
    bool nothingOpen = MainApp::Widgets()->Length() == 0 && !frozen;
    if (nothingOpen || AnyOpen({WIN_ID_PhotoSingleView, WIN_ID_PhotoSingleViewDMR, WIN_ID_PhotoFrame,
                                WIN_ID_MoviePlayer, WIN_ID_MoviePlayerDMR}))
      refused = true;
  }
  // With the input lock on, 0x40BF3D is the one input command still accepted.
  if (device->OnGetInputLock() != 0 && IsInput(command) && command != 0x40BF3D) refused = true;
  if (AnyOpen({WIN_ID_MoviePlayer, WIN_ID_MoviePlayerDMR}) && (command == 0x40BE55 || command == 0x40BE56))
    refused = true;
  if (refused) MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, 4, &NonMenuSystem::NonMenuSystem::EwClass);
  return refused;
}

bool FactorySystem::IsValueValid(OptionDataClass* option, int32_t value) {
  return IsValueCaptionValid(option, value, nullptr);
}

// Tries each Id in turn and compares the value it maps to. This moves the option's Id and Value,
// which stay at the match or at the last entry, and it needs Num, so Initialize the option first.
bool FactorySystem::IsValueCaptionValid(OptionDataClass* option, int32_t value, XString caption) {
  if (!option) return false;
  for (int32_t i = 0; i < option->Num; ++i) {
    option->Id = i;
    option->Id2Value(nullptr);
    if (option->Value != value) continue;
    // Without a caption the first equal value is enough; with one, the search goes on, because
    // entries may share a value and differ in text.
    if (!caption) return true;
    option->GetData(nullptr);
    auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get());
    if (courier && EwCompString(courier->Text, caption) == 0) return true;
  }
  return false;
}

bool FactorySystem::IsDiscreteCommand(uint32_t command) {
  return Find(kKeys, command) || IsMute(command) || IsPictureMode(command) || IsPictureSize(command) ||
         IsInput(command);
}

// True when the code is a discrete command (handled or not).
bool FactorySystem::ProcessDiscreteCommand(uint32_t code) {
  // Commands that stand for keys leave here, before the picture freeze is touched.
  if (Find(kKeys, code)) {
    DiscreteKey2KeyEvent(code);
    return true;
  }
  bool mute = IsMute(code);
  if (!mute && !IsPictureMode(code) && !IsPictureSize(code) && !IsInput(code)) return false;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Remembers the freeze before releasing it, for the check in IsDiscreteKeyNotAvailable.
  FrozenAtCommand = device->OnGetIsFrozen();
  if (FrozenAtCommand) device->OnSetIsFrozen(false);
  if (mute) {
    SetMute(code);
    return true;
  }
  // The order matters: a command dropped by the first test never reaches the second, so no message
  // appears for it.
  bool refused = !DiscreteKeyNeedHandled(code) || IsDiscreteKeyNotAvailable(code);
  FrozenAtCommand = false;
  // Still true: the code was a discrete command, so the caller must not try it as another factory
  // command.
  if (refused) return true;
  if (IsPictureMode(code)) SetPictureOption(SkinBin::OPTION_TYPE_PICTURE_MODE, code);
  else if (IsPictureSize(code)) SetPictureOption(SkinBin::OPTION_TYPE_PICTURE_SIZE, code);
  else SetInput(code);
  return true;
}

// Applies a mode or size only if the option currently offers it, is bound to a stored value and
// would change. Anything else returns early and leaves the open windows alone.
void FactorySystem::SetPictureOption(int32_t optionId, uint32_t command) {
  OptionDataClass* option = SkinBin::OptionOf(optionId);
  if (!option) return;
  option->Initialize(this);
  int32_t value = Command2Value(command);
  bool size = optionId == SkinBin::OPTION_TYPE_PICTURE_SIZE;
  XString caption = nullptr;
  // Both commands carry value 0, so the caption decides whether the entry now offered is the one
  // asked for.
  if (command == 0x40BFD1) caption = Strings::Text(Strings::SID_NATIVE);
  else if (command == 0x40BE55) caption = Strings::Text(FactoryTexts::NORMAL);
  if (!(size ? IsValueCaptionValid(option, value, caption) : IsValueValid(option, value))) return;
  if (!option->RefValue.Object) return;
  int32_t current = EwOnGetInt32(option->RefValue);
  if (size)
    EwTrace("%s%i%s%i", u"******  Current Pic Size is", current, u"Set Pic Size to", value);
  else
    EwTrace("%s%i%s%i", u"*****  Current Pic Mode is", current, u"Set Pic Mode to", value);
  if (current == value) return;
  // Closes the open windows before the overlay is requested; afterwards it could close the overlay
  // too.
  ClearAll(this);
  EwOnSetInt32(option->RefValue, value);
  if (size) {
    Request(&NonMenuSystem::PictureSizeDialog::EwClass, nullptr);
  } else {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    // The overlay receives the option's id, not the new value, which has already been written.
    parameter->Value = optionId;
    Request(&NonMenuSystem::ToggleOptionOverlay::EwClass, parameter);
  }
}

// Does nothing when the state is already the requested one, so a repeated command does not bring
// the bar up again.
void FactorySystem::SetMute(uint32_t command) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t value = Command2Value(command);
  if (value == device->OnGetMute()) return;
  device->OnSetMute(value);
  if (value != 0) {
    Request(&NonMenuSystem::CommonMuteBar::EwClass, nullptr);
  } else if (auto* bar = Ew::Cast<NonMenuSystem::CommonMuteBar>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_MuteBar))) {
    bar->Close();
  }
}

void FactorySystem::SetInput(uint32_t command) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t id = Command2SrcId(command);
  // Stops when no source matches or it is already selected, so windows close only for a real
  // switch.
  if (id == -1 || id == device->GetCurrentSource(0)) return;
  ClearAll(this);
  device->SetSource(0, id);
}

}  // namespace FactorySystem
