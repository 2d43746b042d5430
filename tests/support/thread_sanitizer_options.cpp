// DirectFB's libraries are not instrumented: ThreadSanitizer sees their
// locks but not the accesses they order, and takes their static mutexes torn
// down at exit, their lock order and their own threads for faults of the
// program. Linked into every test program of a ThreadSanitizer build.
extern "C" const char* __tsan_default_suppressions() {
  return "mutex:libdirect-1.7.so\n"
         "deadlock:libdirect-1.7.so\n"
         "race:libdirect-1.7.so\n"
         "thread:libdirect-1.7.so\n"
         "race:libfusion-1.7.so\n";
}
