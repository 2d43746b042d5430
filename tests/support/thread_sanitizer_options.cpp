// Linked into every test program of a ThreadSanitizer build. DirectFB's
// libraries are not instrumented: ThreadSanitizer sees their locks but not
// the accesses those locks order, so what they do among themselves reads as
// faults of the program. Each entry names what it hides and why; none covers
// our own code.
extern "C" const char* __tsan_default_suppressions() {
  return
      // Static mutexes that DirectFB destroys in its exit handlers while its
      // own threads may still hold them.
      "mutex:libdirect-1.7.so\n"
      // DirectFB's internal lock order, which it keeps by its own protocol.
      "deadlock:libdirect-1.7.so\n"
      // Accesses inside DirectFB ordered by its own uninstrumented locks.
      "race:libdirect-1.7.so\n"
      // DirectFB's own threads (signal and dispatch) left running at exit.
      "thread:libdirect-1.7.so\n"
      // The dispatch thread's buffers of the fusion layer, ordered the same way.
      "race:libfusion-1.7.so\n";
}
