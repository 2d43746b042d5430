#include "platform/gcm.h"

#include <directfb.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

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
