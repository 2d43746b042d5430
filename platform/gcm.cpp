#include "platform/gcm.h"
#include "platform/sanitizers.h"

#include <directfb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#if defined(TV_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

IDirectFB* g_dfb = nullptr;

namespace {

std::mutex gcmLock;
IDirectFBDisplayLayer* displayLayer = nullptr;
bool startFailed = false;

// Always the dummy system: Debian's DirectFB X11 system faults while it sets
// up its GLX surface pool on any X server with GLX. The shell shows the
// frames in a window of its own.
const char* ChooseSystem() {
  const char* forced = std::getenv("TV_DFB_SYSTEM");
  return forced && *forced ? forced : "dummy";
}

// DirectFB tears its core down at exit from a handler of its own, which frees
// the state its dispatch thread waits on and only sleeps a moment instead of
// waiting for that thread to end: on a loaded machine the thread wakes into
// freed memory and the process faults as it ends (the "Fusion Dispatch"
// fault at 0x10024 reads a buffer through a list head found null there).
// During the run that thread never finds its list empty: DirectFBCreate
// leaves a buffer in it and the last one always stays. Once DirectFB is up,
// an exit therefore ends the process here, before that handler runs: output
// is flushed and the leak check done, and the rest is left to the system.
// The thread sanitizer's own report at exit needs the handlers that follow;
// its builds keep DirectFB's tear-down (and suppress what it reports there).
#if !defined(TV_THREAD_SANITIZER)
void EndBeforeDirectFBTearsDown(int status, void*) {
  std::fflush(nullptr);
#if defined(TV_ADDRESS_SANITIZER)
  __lsan_do_leak_check();
#endif
  _exit(status);
}
#endif

IDirectFB* Start() {
  if (g_dfb || startFailed) return g_dfb;
  // The process has a crash reporter of its own (and the sanitizers theirs):
  // DirectFB's signal handling, set up as it starts, blocks the fatal signals
  // in the starting thread for a thread of its own, so a fault there would
  // end the process quietly, with no report.
  char program[] = "tvapp";
  char noSignals[] = "--dfb:no-sighandler";
  char* arguments[] = {program, noSignals, nullptr};
  char** argv = arguments;
  int argc = 2;
  DFBResult result = DirectFBInit(&argc, &argv);
  if (result == DFB_OK) {
    DirectFBSetOption("system", ChooseSystem());
    DirectFBSetOption("no-vt", nullptr);
    DirectFBSetOption("quiet", nullptr);
    DirectFBSetOption("no-cursor", nullptr);
    // The shell stops the application in order on SIGINT and SIGTERM and
    // reports crashes itself; DirectFB's own handlers would end the process.
    DirectFBSetOption("no-sighandler", nullptr);
    result = DirectFBCreate(&g_dfb);
  }
#if !defined(TV_THREAD_SANITIZER)
  if (result == DFB_OK) on_exit(EndBeforeDirectFBTearsDown, nullptr);
#endif
  if (result != DFB_OK) {
    std::fprintf(stderr, "GCM: DirectFB could not be started: %s\n", DirectFBErrorString(result));
    g_dfb = nullptr;
    startFailed = true;
  }
  return g_dfb;
}

}  // namespace

extern "C" IDirectFB* GCM_GetDirectFB(void) {
  std::lock_guard<std::mutex> hold(gcmLock);
  return Start();
}

extern "C" IDirectFBDisplayLayer* GCM_GetDisplayLayer(void) {
  std::lock_guard<std::mutex> hold(gcmLock);
  if (displayLayer) return displayLayer;
  IDirectFB* dfb = Start();
  if (!dfb) return nullptr;
  IDirectFBDisplayLayer* layer = nullptr;
  DFBResult result = dfb->GetDisplayLayer(dfb, DLID_PRIMARY, &layer);
  if (result != DFB_OK) {
    std::fprintf(stderr, "GCM: no display layer: %s\n", DirectFBErrorString(result));
    return nullptr;
  }
  result = layer->SetCooperativeLevel(layer, DLSCL_SHARED);
  if (result != DFB_OK) {
    std::fprintf(stderr, "GCM: display layer refused shared access: %s\n", DirectFBErrorString(result));
    layer->Release(layer);
    return nullptr;
  }
  displayLayer = layer;
  return displayLayer;
}
