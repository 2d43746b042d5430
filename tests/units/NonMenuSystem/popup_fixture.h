// The pop-up subsystem under an application group on a headless root, with
// the screen font, the message agent and the widget manager.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/xstring.h"
#include "tests/units/Views/views_support.h"
#include "units/Agent/MessageAgent.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {

using TestSupport::A;
using TestSupport::Utf8;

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
    OpenPopups();
  }
  // A new pop-up subsystem in the application, as after a start.
  void OpenPopups() {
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
  // The type of the message bar shown, -1 for none.
  int32_t MessageShown() {
    auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    return bar ? bar->MessageType : -1;
  }
  static XPoint Origin(Core::View* view) { return Ew::Cast<Core::Group>(view)->Bounds.Point1; }
  static XPoint Size(XRect rect) { return Core::RectSize(rect); }

  // Lays the pop-ups out on one dark sheet, `columns` cells of `cell` pixels
  // to a row, each under its name, as the root's only content, and compares
  // the sheet with the reference image.
  bool MatchesContactSheet(const std::vector<std::pair<std::string, Core::Group*>>& cells, int32_t columns,
                           int32_t cell, const char* reference) {
    constexpr int32_t kLabel = 24, kGap = 12;
    auto* sheet = Ew::New<Core::Group>();
    EwLockObject(sheet);
    // In the sheet before the first collection; layouts posted by the pop-ups run in the cycle.
    for (const auto& entry : cells)
      if (entry.second->ParentGroup != sheet) sheet->Add(entry.second, 0);
    Cycle();
    int32_t x = 0, y = 0, rowHeight = 0, column = 0;
    for (const auto& [name, view] : cells) {
      XPoint size = Size(view->Bounds);
      auto* label = Ew::New<Views::Text>();
      label->OnSetFont(LoadFont());
      label->OnSetColor(XColor{176, 184, 192, 255});
      label->OnSetAlignH(0);
      label->OnSetString(S(name.c_str()));
      label->OnSetBounds(Core::MakeRect(x + 10, y, x + cell, y + kLabel));
      sheet->Add(label, 0);
      view->OnSetBounds(Core::MakeRect(x + 10, y + kLabel, x + 10 + size.X, y + kLabel + size.Y));
      rowHeight = std::max(rowHeight, kLabel + size.Y + kGap);
      if (++column == columns) {
        column = 0;
        x = 0;
        y += rowHeight;
        rowHeight = 0;
      } else {
        x += cell;
      }
    }
    XPoint sheetSize{columns * cell + 10, y + rowHeight + 10};
    root->Initialize(sheetSize);
    auto* background = Ew::New<Views::Rectangle>();
    background->OnSetBounds(Core::MakeRect(0, 0, sheetSize.X, sheetSize.Y));
    background->OnSetColor(XColor{16, 24, 40, 255});
    root->Add(background, 0);
    sheet->OnSetBounds(Core::MakeRect(0, 0, sheetSize.X, sheetSize.Y));
    root->Add(sheet, 0);
    Cycle();
    root->Update();
    bool matches = ViewsTest::MatchesReference(root->Canvas, reference);
    root->Remove(sheet);
    EwUnlockObject(sheet);
    return matches;
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  Application* app = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
};

}  // namespace PopupTests
