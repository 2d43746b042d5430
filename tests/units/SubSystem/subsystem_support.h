// Subsystem groups in an application group, with the shared services the
// root would keep alive.
#pragma once

#include <string>
#include <vector>

#include "tests/units/Primitives/screens_support.h"
#include "units/Agent/MessageAgent.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/SubSystem/SubSystem.h"

namespace ScreensTest {

// Closing order of the forms, by label.
inline std::vector<std::string>& ClosedLog() {
  static std::vector<std::string> log;
  return log;
}

class LabelledForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  LabelledForm(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  void Close() override {
    if (Parent && ParentGroup.get() == Parent.get()) ClosedLog().push_back(Title);
    KeyRoutingForm::Close();
  }
  std::string Title;
};

// A second subsystem: it opens its own forms and forwards the others.
class MenuDouble : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  MenuDouble(XObject* link, XHandle argument) : SubSystemClass(link, argument) {}
};

class SubSystemFixture : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ClosedLog().clear();
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    EwLockObject(widgets);
    EwLockObject(agent);
    popups = Ew::New<NonMenuSystem::NonMenuSystem>();
    popups->Initialize(ParameterFor(app));
    popups->Open();
    menus = Ew::New<MenuDouble>();
    menus->Initialize(ParameterFor(app));
    menus->Open();
    app->OnSetFocus(menus);
  }
  void TearDown() override {
    EwUnlockObject(agent);
    EwUnlockObject(widgets);
    Fixture::TearDown();
  }
  LabelledForm* OpenForm(Core::Group* parent, int32_t layer, const std::string& label, int32_t winId = 0) {
    auto* form = Ew::New<LabelledForm>();
    form->Title = label;
    form->Layer = layer;
    form->WinID = winId;
    form->Initialize(ParameterFor(parent));
    form->Open();
    return form;
  }
  // Takes every form out of both subsystems, layer 0 included.
  void Clear() {
    for (Core::Group* group : {static_cast<Core::Group*>(popups), static_cast<Core::Group*>(menus)})
      for (Core::View* view = group->LastView; view; view = group->LastView) group->Remove(view);
    ClosedLog().clear();
  }
  // Labels of the registered forms, oldest first.
  std::vector<std::string> Registered() const {
    std::vector<std::string> labels;
    for (int32_t i = 1; i <= widgets->Length(); ++i)
      if (auto* form = Ew::Cast<LabelledForm>(widgets->GetNode(i)->data)) labels.push_back(form->Title);
    return labels;
  }
  // Labels of a group's forms, back to front.
  static std::vector<std::string> Stacking(Core::Group* group) {
    std::vector<std::string> labels;
    for (Core::View* view = group->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<LabelledForm>(view)) labels.push_back(form->Title);
    return labels;
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
  MenuDouble* menus = nullptr;
};

}  // namespace ScreensTest
