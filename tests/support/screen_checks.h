// The two checks every screen of a test program goes through: each of its
// texts fits in English, French and Spanish, and it looks as its reference
// picture. A program lists its screens with how each opens; the fixture says
// how a screen settles after opening and how it is closed again.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ewresource.h"
#include "tests/support/text_fit.h"
#include "tests/units/Views/views_support.h"
#include "units/Core/Group.h"
#include "units/CoreRoot/Root.h"

namespace TestSupport {

// A screen: the name of its reference picture and how the viewer opens it.
struct ScreenCase {
  const char* name;
  std::function<Core::Group*()> open;
};

// How a fixture shows its screens one after another.
struct ScreenTour {
  // Runs after a screen opened, before it is looked at (empty: nothing).
  std::function<void()> settle;
  // Closes the screen shown and what it opened, so that the next one starts
  // afresh.
  std::function<void(Core::Group* shown)> close;
  // Views shown beside the screen whose texts must fit as well, such as its
  // help bar (empty: none).
  std::function<std::vector<Core::Group*>()> alsoShown;
};

// The resource languages: 0 English, 1 French, 2 Spanish.
inline constexpr XLangId kScreenLanguages[] = {0, 1, 2};

// Opens every screen in each language and expects each of its texts to fit.
// Leaves the language English.
inline void ExpectEveryTextFitsInEachLanguage(const std::vector<ScreenCase>& screens, const ScreenTour& tour) {
  for (XLangId language : kScreenLanguages) {
    EwSetLanguage(language);
    for (const ScreenCase& screen : screens) {
      SCOPED_TRACE(std::string(screen.name) + " in language " + std::to_string(language));
      Core::Group* shown = screen.open();
      if (!shown) {
        ADD_FAILURE() << "the screen did not open";
        EwSetLanguage(0);
        return;
      }
      if (tour.settle) tour.settle();
      EXPECT_EQ(TextsThatDoNotFit(shown), std::vector<std::string>{});
      if (tour.alsoShown) {
        for (Core::Group* beside : tour.alsoShown()) {
          EXPECT_EQ(TextsThatDoNotFit(beside), std::vector<std::string>{});
        }
      }
      if (tour.close) tour.close(shown);
    }
  }
  EwSetLanguage(0);
}

// Opens every screen and compares the whole root with the screen's reference
// picture.
inline void ExpectEachScreenMatchesItsReference(const std::vector<ScreenCase>& screens, const ScreenTour& tour,
                                                Core::Root* root) {
  for (const ScreenCase& screen : screens) {
    SCOPED_TRACE(screen.name);
    Core::Group* shown = screen.open();
    if (!shown) {
      ADD_FAILURE() << "the screen did not open";
      return;
    }
    if (tour.settle) tour.settle();
    root->Update();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, screen.name));
    if (tour.close) tour.close(shown);
  }
}

}  // namespace TestSupport
