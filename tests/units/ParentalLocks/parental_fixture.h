// The parental-lock screens in the pop-up subsystem, over the simulated set
// with its rating tables and downloadable region, a persistent store in a
// scratch set root, and the middleware's calls recorded.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/xpm_rating.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "tests/units/NonMenuSystem/confirm/confirm_fixture.h"
#include "units/ParentalLocks/DynamicRatings.h"
#include "units/ParentalLocks/LockedChannel.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/ParentalLocks/RatingDialogs.h"
#include "units/ParentalLocks/RatingLimits.h"
#include "units/ProductWrapper/EventAgent.h"

namespace ParentalTests {

using ConfirmTests::A;
using ConfirmTests::S;

// The whole-rating content code and its query form.
inline constexpr int kWhole = 0x1111111;

class ParentalTest : public ConfirmTests::ConfirmTest {
 protected:
  void SetUp() override {
    ConfirmTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_ResetRatingRegion();
    ParentalLocks::RegisterScreens();
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    EwSetLanguage(0);
    for (const char* function : failed_) XPMSIM_FailCall(function, 0);
    device->EventAgent = nullptr;
    NonMenuSystem::SetLockScreenClasses({});
    ParentalLocks::SetMenuPages({});
    ConfirmTest::TearDown();
  }

  // Opens a screen of the unit as the locks menus do.
  template <class T>
  T* OpenScreen(int32_t value = 0, int32_t mode = Constants::MSG_FROM_MENUSYSTEM) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = value;
    open->OpenMode = mode;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->Parameter = open;
    auto* screen = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    Cycle();
    return screen;
  }
  // The open pop-up of class T, or null.
  template <class T>
  T* Shown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<T>(view)) return form;
    return nullptr;
  }
  void CloseAll() {
    popups->ClearAll(nullptr);
    Cycle();
  }
  // Makes a middleware call fail with the status until the test ends.
  void Fail(const char* function, int status = 1) {
    XPMSIM_FailCall(function, status);
    failed_.push_back(function);
  }
  // Activates a check box or button as OK on it does.
  void Activate(Primitives::KeyRoutingCtrl& ctrl) {
    if (auto* box = Ew::Cast<Button::CheckBox>(&ctrl)) box->OnSetIsChecked(!box->IsChecked);
    EwSignal(ctrl.OnActivate, &ctrl);
    Cycle();
  }
  // The set calls of the middleware since the last clear.
  static std::vector<std::string> SetCalls(const std::string& prefix) { return Calls(prefix); }
  // Blocks every US TV, movie and unrated rating in the set.
  static void BlockEverything() {
    ASSERT_EQ(XPM_SetUsChildRating(1, kWhole, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsAgeRating(1, kWhole, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsAgeRating(2, kWhole, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsMovieRating(2, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsMovieRating(1, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsMovieRating(8, 1, 1), 0);
  }
  static bool TVBlocked(bool child, int age, int content) {
    int locked = 0;
    int status = child ? XPM_GetUsChildRating(age, content == kWhole ? 1 : content, &locked)
                       : XPM_GetUsAgeRating(age, content == kWhole ? 1 : content, &locked);
    return status == 0 && locked != 0;
  }
  static bool MovieBlocked(int rating) {
    int locked = 0;
    return XPM_GetUsMovieRating(rating, &locked) == 0 && locked != 0;
  }
  void StoreRegion(int32_t region) { ASSERT_EQ(store->PutInteger(S("RRTRegion"), region), 0); }

  SkinBin::EventAgent* events = nullptr;

 private:
  std::vector<const char*> failed_;
};

}  // namespace ParentalTests
