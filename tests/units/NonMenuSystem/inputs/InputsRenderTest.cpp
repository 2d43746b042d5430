// How the input pop-ups and the keyboard look, against reference pictures,
// and that each of their texts fits in English, French and Spanish.
#include <vector>

#include "inputs_fixture.h"
#include "keypad_support.h"
#include "runtime/ewresource.h"
#include "tests/support/screen_checks.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/ProductWrapper/Records.h"
#include "units/WinIDs/WinIDs.h"

namespace InputsTests {
namespace {

using NonMenuSystem::KeyPad;

// Drives the input pop-ups and the keyboard into fixed states and hands each one to two shared
// checks, one against reference pictures and one for text that fits. Screens() lists named cases
// whose functions press remote keys and return the form to check. Tour() adds the step that
// restores the lineup and closes the pop-ups, and one that finds the help bar. Both tests use the
// same two lists, so a screen added to Screens() gets both checks.
class InputsRenderTest : public InputsTest {
 protected:
  void TearDown() override {
    // The language outlives the fixture, so it goes back to 0 here; otherwise the language checked
    // last would carry over into the next test.
    EwSetLanguage(0);
    InputsTest::TearDown();
  }
  Primitives::KeyRoutingForm* OpenState(XClass formClass, XObject* parameter = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = formClass;
    state->Parameter = parameter;
    Primitives::KeyRoutingForm* form = popups->ChangeState(state);
    Cycle();
    return form;
  }
  KeyPad* OpenPad(const char* text) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = 10;
    open->Text = S(text);
    return Ew::Cast<KeyPad>(OpenState(&KeyPad::EwClass, open));
  }
  void Reset() {
    popups->ClearAll(nullptr);
    Cycle();
  }
  // Down from the first input to the given one.
  void DownTo(int32_t source) {
    for (int32_t k = 0; k < device->GetSourceIndex(source); ++k) Key(Core::Down);
  }

  // Each screen: how to reach it, and the form to check.
  std::vector<TestSupport::ScreenCase> Screens() {
    // Returns a function that runs later, so greens and accents are captured by value. Each green
    // press moves one layout on: 0 is upper case, 1 lower case, 2 digits, 3 symbols.
    auto pad = [this](int greens, bool accents) {
      return [this, greens, accents]() -> Core::Group* {
        KeyPad* keypad = OpenPad("Game");
        for (int i = 0; i < greens; ++i) Key(Core::Green);
        if (accents) {
          // "Game" leaves room under the limit of 10, so OK really types the letter, and yellow
          // then has a letter before the cursor whose accents it can show.
          keypad->Keyboard.OnSetFocus(keypad->Keyboard.KeyAt(14));  // o
          Key(Core::Ok);
          Key(Core::Yellow);
        }
        return keypad;
      };
    };
    return {
        {"input_dialog_10_inputs",
         [this]() -> Core::Group* {
           popups->OpenInputSelection();
           Cycle();
           DownTo(15);
           return Open<NonMenuSystem::ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog);
         }},
        {"input_dialog_3_inputs",
         [this]() -> Core::Group* {
           UseLineup("source 0 1 1 Tuner 1\nsource 15 5 1 HDMI\nsource 5 2 1 CVBS\ncec 4 15 1 BluRay\n"
                     "start medium ant\nstart source 0 0\n");
           popups->OpenInputSelection();
           Cycle();
           return Open<NonMenuSystem::ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog);
         }},
        {"input_cec_devices",
         [this]() -> Core::Group* {
           // Another case disables input 12. A disabled row takes no Down press, so DownTo(),
           // which counts every row, would overshoot if such a row lay above its target.
           device->SetSourceDisable(12, 0);
           popups->OpenInputSelection();
           Cycle();
           DownTo(17);
           Key(Core::Right);
           return Open<NonMenuSystem::CecInputDialog>(WinIDs::WIN_ID_CecInputDialog);
         }},
        {"input_labels",
         [this]() -> Core::Group* {
           device->SetSourceLabel(5, S("Satellite"));
           device->SetSourceDisable(12, 1);
           OpenState(&NonMenuSystem::InputLabelingDialog::EwClass);
           DownTo(5);
           return Open<NonMenuSystem::InputLabelingDialog>(WinIDs::WIN_ID_InputLabelingDialog);
         }},
        {"keypad_upper_case", pad(0, false)},
        {"keypad_lower_case", pad(1, false)},
        {"keypad_digits", pad(2, false)},
        {"keypad_symbols", pad(3, false)},
        {"keypad_accents", pad(0, true)},
    };
  }
  // Each screen starts from no pop-up and the usual lineup; its help bar's
  // texts must fit too.
  TestSupport::ScreenTour Tour() {
    return {{},
            [this](Core::Group*) {
              XPMSIM_LoadLineup(nullptr, nullptr, 0);
              Reset();
            },
            [this] {
              std::vector<Core::Group*> beside;
              // The help bar is a form of its own beside the returned one, so it is listed
              // separately, and only while it is open.
              if (auto* help = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar)) beside.push_back(help);
              return beside;
            }};
  }
};

TEST_F(InputsRenderTest, EachScreenLooksAsItsReference) {
  Reset();
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(InputsRenderTest, EveryTextFitsInEachLanguage) {
  Reset();
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace InputsTests
