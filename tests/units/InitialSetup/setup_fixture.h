// A headless 960 x 540 root holding the set-up group, over the simulated set
// with a persistent store, and a recorder of the step signals.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/set_root.h"
#include "tests/units/Views/views_support.h"
#include "units/InitialSetup/HelpBar.h"
#include "units/InitialSetup/StepDialogs.h"
#include "units/InitialSetup/InitialSetup.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SetupTest {

std::string A(XString text);

// What the set-up's help bar shows.
struct Help {
  int32_t mask;
  std::string text;
  bool operator==(const Help&) const = default;
};

class Recorder : public XObject {
  EW_CLASS()
 public:
  Recorder(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Next(XObject* sender) { Seen.emplace_back("next", sender); }
  void Prev(XObject* sender) { Seen.emplace_back("prev", sender); }
  void Abort(XObject* sender) { Seen.emplace_back("abort", sender); }
  void Complete(XObject* sender) { Seen.emplace_back("complete", sender); }
  // Signal name and sender.
  std::vector<std::pair<std::string, XObject*>> Seen;
};

class SetupFixture : public ViewsTest::Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Has the set-up group open a step screen, then sends the screen's step
  // signals to the recorder instead of the group.
  template <class D>
  D* Show() {
    auto* dialog = Ew::New<D>();
    Show(dialog);
    return dialog;
  }
  void Show(InitialSetup::InitialSetupDialog* dialog);
  // A key press then its release; returns who consumed the press.
  XObject* Press(uint16_t code);
  std::vector<std::pair<std::string, XObject*>>& Signals() { return recorder->Seen; }
  // The set-up's help bar, null while none is open.
  static InitialSetup::HelpBar* HelpBar();
  // What it shows; nothing while none is open.
  static std::optional<Help> ShownHelp();

  SkinBin::Wrapper* device = nullptr;
  MainApp::InitialSetup* host = nullptr;
  Recorder* recorder = nullptr;

 private:
  TestSupport::ScratchSetRoot setFolder_;
  std::string setRoot_;
};

}  // namespace SetupTest
