// The pop-up subsystem under an application group on a headless root, with
// the screen font, the message agent and the widget manager.
#pragma once

#include <string>

#include "tests/units/Views/views_support.h"
#include "units/Agent/MessageAgent.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinBin/ScreenQueries.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/SubSystem/AutoObjects.h"

namespace PopupTests {

inline std::string A(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(*c);
  return out;
}

inline XString S(const char* text) { return EwNewStringAnsi(text); }

// Keeps the events that reach the application group.
class Application : public Core::Group {
  EW_CLASS()
 public:
  Application(XObject* link, XHandle argument) : Group(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override {
    Seen = event;
    return this;
  }
  Ew::Ref<Core::Event> Seen;
};

class PopupTest : public ViewsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    EwLockObject(widgets);
    EwLockObject(agent);
    root->Initialize(XPoint{960, 540});
    app = Ew::New<Application>();
    app->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    root->Add(app, 0);
    root->OnSetFocus(app);
    popups = Ew::New<NonMenuSystem::NonMenuSystem>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = app;
    popups->Initialize(parameter);
    popups->Open();
    app->OnSetFocus(popups);
  }
  void TearDown() override {
    popups->Close();
    SkinBin::SetScreenQueries({});
    EwUnlockObject(agent);
    EwUnlockObject(widgets);
    Fixture::TearDown();
  }
  void Send(int32_t id, int32_t parameter = -1, XObject* object = nullptr) {
    auto* message = Ew::New<Structures::Message>();
    message->Id = id;
    message->Parameter = parameter;
    message->Object = object;
    agent->Dispatch(message, &NonMenuSystem::NonMenuSystem::EwClass);
    Cycle();
  }
  XObject* Key(uint16_t code) {
    XObject* handler = root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
    Cycle();
    return handler;
  }
  template <class T>
  T* Open(int32_t winId) {
    return Ew::Cast<T>(widgets->FindForm(winId));
  }
  void Wait(uint32_t ms) {
    Advance(ms);
    Cycle();
  }
  static XPoint Origin(Core::View* view) { return Ew::Cast<Core::Group>(view)->Bounds.Point1; }
  static XPoint Size(XRect rect) { return Core::RectSize(rect); }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  Application* app = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
};

}  // namespace PopupTests
