// The quick menu in the application group over the simulated set: the set's
// states the quick menu reads (input, time-shift, USB disk, net
// applications, network type), open media views stood in by empty pop-ups
// of their window ids, and the items of the open quick menu by caption.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/xpm_sources.h"
#include "tests/support/call_log.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/MenuSystem/QuickPopups.h"

namespace QuickTests {

using MenuTests::S;
using TestSupport::A;

// An open media-player view: only its window id, the open value, counts here.
class ViewStandIn : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  ViewStandIn(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
    OnSetTimeOutValue(0);
    FocusOnOpen = false;
  }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    NonMenuSystem::WidgetClass::Initialize(parameter);
    if (auto* open = Ew::Cast<SkinBin::UserRefInt>(parameter ? parameter->Data.get() : nullptr)) WinID = open->Value;
    // Outside the layers the quick key clears; a full-screen view stands
    // apart from the list it plays from.
    bool fullScreen = WinID == WinIDs::WIN_ID_RecordPlaybackFullscreenDialog || WinID == WinIDs::WIN_ID_PhotoSingleView;
    Layer = fullScreen ? 0x200 : 0x1;
  }
  XObject* HandleEvent(Core::Event* event) override {
    if (!Ew::Cast<Core::KeyEvent>(event)) ++EventsSeen;
    return nullptr;
  }
  int32_t EventsSeen = 0;
};

class QuickTest : public MenuTests::MenuTest {
 protected:
  static constexpr int32_t kTuner = 0, kHdmi = 15, kMediaPlayer = 23;

  void SetUp() override {
    MenuTest::SetUp();
    PSLSIM_Reset();
    ASSERT_EQ(0, PslInit());
    media = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    media->pslInitialized = true;
    Start();
  }
  void TearDown() override {
    media->BgmReset();
    media->pslInitialized = false;
    MenuTest::TearDown();
    PSLSIM_Reset();
  }

  // Whether the media library's call log holds this call, whatever it returned.
  static bool Called(const std::string& call) { return !TestSupport::MediaLibraryCalls(call + " = ").empty(); }
  static void Source(int32_t source) { ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), source)); }
  static void MountDisk() {
    char host[4096];
    ASSERT_EQ(0, TV_MapSetPath("/mnt/removable/usba", host, sizeof host));
    std::filesystem::create_directories(host);
  }
  static void UnmountDisk() {
    char host[4096];
    ASSERT_EQ(0, TV_MapSetPath("/mnt/removable/usba", host, sizeof host));
    std::filesystem::remove_all(host);
  }
  // Opens a stand-in of a media view in the pop-up subsystem.
  ViewStandIn* OpenView(int32_t winId) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = winId;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ViewStandIn::EwClass;
    state->Parameter = open;
    auto* view = Ew::Cast<ViewStandIn>(popups->ChangeState(state));
    Cycle();
    return view;
  }
  QuickMenu::QuickMenu* Menu() { return Ew::Cast<QuickMenu::QuickMenu>(widgets->FindForm(WinIDs::WIN_ID_QuickMenu)); }
  // The captions of a pop-up's items, in order.
  static std::vector<std::string> Captions(Forms::Form* form) {
    std::vector<std::string> captions;
    for (int32_t i = 0; form && form->GetCtrlAt(i); ++i)
      if (auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(form->GetCtrlAt(i))) captions.push_back(TestSupport::A(item->Text));
    return captions;
  }
  static std::string FocusedCaption(Forms::Form* form) {
    auto* item = form ? Ew::Cast<QuickMenu::QuickMenuItem>(form->Focus.get()) : nullptr;
    if (!item && form && form->Focus) item = Ew::Cast<QuickMenu::QuickMenuItem>(form->Focus->ParentGroup.get());
    return item ? TestSupport::A(item->Text) : "none";
  }
  // Down on the quick menu or a pop-up until the item of that caption has the focus.
  void DownTo(Forms::Form* form, const std::string& caption) {
    for (int move = 0; move < 12 && FocusedCaption(form) != caption; ++move) Press(Core::Down);
  }
  // The newest open pop-up of the quick menu's layer.
  template <class T>
  T* Shown() {
    for (int32_t id : {WinIDs::WIN_ID_QuickMenu, WinIDs::WIN_ID_BGM_SETUP_MENU, 0})
      if (auto* form = Ew::Cast<T>(widgets->FindForm(id))) return form;
    return Ew::Cast<T>(popups->Focus.get());
  }

  Media::MediaWrapper* media = nullptr;
};

}  // namespace QuickTests
