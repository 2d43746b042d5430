#pragma once

namespace TestSupport {

// Stores through `where` (null faults) from a shared library of its own.
int StoreThroughInSharedLibrary(volatile int* where);

}  // namespace TestSupport
