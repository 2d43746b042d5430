/*
 * Keeps one program-wide pair of list classes in a function-local static, built on first use; each
 * set call replaces both together.
 */
#include "units/NonMenuSystem/RecordListScreens.h"

namespace NonMenuSystem {

namespace {

RecordListScreenClasses& EnteredRecordListScreens() {
  static RecordListScreenClasses classes;
  return classes;
}

}  // namespace

void SetRecordListScreenClasses(const RecordListScreenClasses& classes) { EnteredRecordListScreens() = classes; }
const RecordListScreenClasses& GetRecordListScreenClasses() { return EnteredRecordListScreens(); }

}  // namespace NonMenuSystem
