/*
 * Keeps the guide classes in a function-local static, so a read before they are entered finds
 * null, not garbage.
 */
#include "units/NonMenuSystem/GuideScreens.h"

namespace NonMenuSystem {

namespace {

GuideScreenClasses& EnteredGuideScreens() {
  static GuideScreenClasses classes;
  return classes;
}

}  // namespace

void SetGuideScreenClasses(const GuideScreenClasses& classes) { EnteredGuideScreens() = classes; }
const GuideScreenClasses& GetGuideScreenClasses() { return EnteredGuideScreens(); }

}  // namespace NonMenuSystem
