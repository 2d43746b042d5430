// The renderer set-up in the application group over the simulated set: a
// set built with the renderer, its media library started as at power-on.
#pragma once

#include <string>

#include "platform/psl.h"
#include "platform/psl_renderer.h"
#include "tests/support/call_log.h"
#include "tests/support/screen_checks.h"
#include "tests/units/MenuSystem/menu_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Media/MediaWrapper.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/RendererSetup/RendererDialogs.h"
#include "units/RendererSetup/RendererSetupMenu.h"

namespace RendererTests {

using TestSupport::A;

class RendererTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PSLSIM_Reset();
    PSLSIM_SetRendererConfigured(1);
    // As the application's first start stores it.
    store->PutInteger(EwNewStringAnsi("MaxVolSetupDefault"), 50);
    Start();
    bridge = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    bridge->PslInitialize(true, false, false);
    bridge->Initialize(root);
    PSLSIM_ClearCalls();
  }
  void TearDown() override {
    Stop();
    bridge->PslDeinitialize();
    PSLSIM_SetRendererConfigured(-1);
    PSLSIM_Reset();
    MenuTest::TearDown();
  }
  // Opens a menu page of the menu subsystem, focused.
  template <class Page>
  Page* OpenPage() {
    app->OnSetFocus(menus);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Page::EwClass;
    auto* page = Ew::Cast<Page>(menus->ChangeState(state));
    if (page) menus->OnSetFocus(page);
    Settle();
    return page;
  }
  MediaPlayer::MediaRenderSetupMenu* RendererPage() { return OpenPage<MediaPlayer::MediaRenderSetupMenu>(); }
  // Down on the page until the row has the focus, then OK.
  void ActivateRow(MediaPlayer::MediaRenderSetupMenu* page, int32_t row) {
    for (int move = 0; move < 6 && page->Focus.get() != page->Rows[row].get(); ++move) Press(Core::Down);
    Press(Core::Ok);
    Settle();
  }
  XObject* Front() { return popups ? popups->Focus.get() : nullptr; }
  template <class Form>
  Form* FrontForm() {
    return Ew::Cast<Form>(Front());
  }
  std::string FrontClass() {
    XObject* front = Front();
    return front ? EwClassOf(front)->Name : "none";
  }
  // The device-name dialog, opened from the page's row.
  MediaPlayer::DeviceNameSetupDialog* NameDialog() {
    MediaPlayer::MediaRenderSetupMenu* page = RendererPage();
    if (!page) return nullptr;
    ActivateRow(page, MediaPlayer::MediaRenderSetupMenu::DeviceName);
    return FrontForm<MediaPlayer::DeviceNameSetupDialog>();
  }
  // OK on the name opens the keyboard; the name is typed and confirmed.
  void TypeName(const std::string& name) {
    Press(Core::Ok);
    Settle();
    auto* pad = FrontForm<NonMenuSystem::KeyPad>();
    ASSERT_NE(pad, nullptr) << FrontClass();
    pad->OnSetLabelString(EwNewStringAnsi(name.c_str()));
    Press(Core::Blue);
    Settle();
  }

  Media::MediaWrapper* bridge = nullptr;
};

}  // namespace RendererTests
