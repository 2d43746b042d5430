// DirectFB's library locks its own static mutexes after they were torn down at
// exit; that is not the code under test.
extern "C" const char* __tsan_default_suppressions() {
  return "mutex:libdirect\n";
}
