// DirectFB keeps its core, its surfaces and its reactors until the process
// ends; the leak check is about our code, so every test program leaves the
// libraries' own allocations out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb\nleak:libfusion\nleak:libdirect\n";
}
