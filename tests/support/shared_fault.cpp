// A shared library whose function faults, as a product library of the test
// builds would: the guard must name its file and line too.
#include "tests/support/shared_fault.h"

namespace TestSupport {

__attribute__((noinline)) int StoreThroughInSharedLibrary(volatile int* where) {
  *where = 7;
  return *where;
}

}  // namespace TestSupport
