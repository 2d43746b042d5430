// The network applications the service manager runs beside the television.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bkni.h"
#include "platform/tvsm.h"
#include "platform/tvsm_apps.h"
#include "platform/xpm_identity.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Wrapper/Trace.h"

namespace SkinBin {

namespace {

constexpr int32_t TelevisionApp = 1;
constexpr int32_t WidgetApp = 2;
constexpr int32_t FlashAppType = 3, FlashAppTypeAlt = 4;
constexpr int32_t VideoStoreDockApp = 6;
// A bit within the status, not a whole value, so it must be tested with a mask.
constexpr int32_t InBackground = 0x20;

constexpr int NetAppsServiceManagerApplication = 1;
constexpr int EventSidebar = 6, EventFloatingGraphics = 7, EventInputOSD = 8, EventRequestResources = 20,
              EventLaunchApp = 21, EventTerminateFlash = 25, EventCloseDock = 28, EventTerminateWidgets = 31;
constexpr int32_t LaunchKindFlash = 2, LaunchKindDock = 4, LaunchKindWidgets = 6;
constexpr int32_t InputOSDKindMenu = 2, InputOSDKindChannelEntry = 3;

// The launch request the service manager expects: 520 bytes, little-endian.
struct NetAppLaunchRequest {
  int32_t Kind;
  char Name[512];
  int32_t Mode;
};
// The sum is 4 + 512 + 4, with no padding. A changed field must fail here at build time, as the
// struct is sent as raw bytes.
static_assert(sizeof(NetAppLaunchRequest) == 520, "the service manager reads 520 bytes");

// Ids 0 to 10 index the plain names. From 100 on, the tens pick the demo's series and the units
// its language: 112 is row 1, column 2. Ids in the gaps, such as 103 or 140, give null.
const char* FlashAppName(int32_t id) {
  static constexpr const char* Names[] = {"demo",    "netflix",   "vudu",        "flingo",     "cinemanow", "pandora",
                                          "napster", "cinemanow", "blockbuster", "ytleanback", "skype"};
  static constexpr const char* Demos[4][3] = {
      {"/ZELK/RK744_en.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK744_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK744_sp.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1"},
      {"/ZELK/RK825_en.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK825_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK825_sp.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1"},
      {"/ZELK/RK733_en.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK733_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK733_sp.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1"},
      {"/ZELK/RK722_en.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK722_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1",
       "/ZELK/RK722_sp.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1"}};
  if (id >= 0 && id <= 10) return Names[id];
  int32_t series = (id - 100) / 10, language = (id - 100) % 10;
  // The lower bound is needed although the quotients are checked: 95 would give series 0 and
  // language -5, an index before the array.
  if (id >= 100 && series < 4 && language < 3) return Demos[series][language];
  return nullptr;
}

int Send(int event, const void* payload = nullptr, uint32_t length = 0) {
  return TVSM_ReportAsyncEvent(NetAppsServiceManagerApplication, event, payload, length);
}

void SendLaunch(int32_t kind, const char* name, bool mode) {
  NetAppLaunchRequest request;
  // Clearing the whole request keeps stack leftovers out of the bytes sent and supplies the
  // terminator, as the copy below stops at 511 characters.
  std::memset(&request, 0, sizeof request);
  request.Kind = kind;
  std::strncpy(request.Name, name, sizeof request.Name - 1);
  // False is sent as 2, not 0.
  request.Mode = mode ? 1 : 2;
  Send(EventLaunchApp, &request, sizeof request);
}

// The front net application when it is a Flash application: 1 the demo, 0
// another one, -1 none.
int32_t FrontFlash(Structures::ActiveAppStatus* app) {
  if (!app || (app->AppType != FlashAppType && app->AppType != FlashAppTypeAlt)) return -1;
  // The demo is recognised by a piece of its path. The names for ids 100 and up contain it; the
  // plain name for id 0 does not.
  return EwStringFind(app->Name, EwNewStringAnsi("ZELK"), 0) >= 0 ? 1 : 0;
}

}  // namespace

// Rebuilds the application list from one answer laid out as a count followed by the entries. The
// queries below only read this snapshot, so it must be refreshed before they can see a change.
// When memory runs out, the previous list stays.
void Wrapper::RefreshActiveAppStatus() {
  constexpr int32_t capacity = Structures::AllActiveAppStatus::Capacity;
  constexpr size_t size = sizeof(int32_t) + capacity * sizeof(TVSM_ActiveAppStatus);
  auto* answer = static_cast<unsigned char*>(BKNI_Malloc(size));
  if (!answer) {
    std::printf("RefreshActiveAppStatus: Out of memory\n");
    std::fflush(stdout);
    return;
  }
  int32_t count = 0;
  // A failed call leaves the count at 0, which empties the list below.
  if (TVSM_GetActiveAppsStatus(answer, size) == 0) std::memcpy(&count, answer, sizeof count);
  // The service manager may report more applications than the answer holds.
  if (count < 0) count = 0;
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) {
    TVSM_ActiveAppStatus entry;
    // Entries are copied out of the byte buffer rather than read through a cast pointer, so their
    // alignment does not matter.
    std::memcpy(&entry, answer + sizeof(int32_t) + static_cast<size_t>(i) * sizeof entry, sizeof entry);
    // A name that fills its field carries no terminator.
    std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    // Entries are reused across refreshes.
    Structures::ActiveAppStatus* status = ActiveApps.Apps[i];
    if (!status) status = Ew::New<Structures::ActiveAppStatus>();
    // Existing objects are overwritten in place, so a pointer kept from an earlier query shows the
    // new data after a refresh.
    status->AppType = entry.type;
    status->Name = EwNewStringAnsi(name.c_str());
    status->Status = entry.status;
    ActiveApps.Apps[i] = status;
    EwTrace("%s%i%s%s%s%i%s%i", EwNewStringAnsi("ActiveAppStatus "), i, EwNewStringAnsi(" "), status->Name,
            EwNewStringAnsi(" type "), entry.type, EwNewStringAnsi(" status "), entry.status);
  }
  // Slots past the count are cleared so that an application that has ended is not left in the
  // list.
  for (int32_t i = count; i < capacity; ++i) ActiveApps.Apps[i] = nullptr;
  ActiveApps.Count = count;
  if (count == 0) ::Wrapper::TraceLine::Text("No active app status");
  BKNI_Free(answer);
}

// The first entry in list order that is neither the television itself nor in the background. A
// status of 0x21 is skipped, 0x01 is taken. Null means the television is alone in front.
Structures::ActiveAppStatus* Wrapper::GetActiveNetAppStatus() {
  for (int32_t i = 0; i < ActiveApps.Count && i < Structures::AllActiveAppStatus::Capacity; ++i) {
    Structures::ActiveAppStatus* app = ActiveApps.Apps[i];
    if (app && app->AppType != TelevisionApp && (app->Status & InBackground) == 0) return app;
  }
  return nullptr;
}

// Looks at the front application alone: widgets in the background, or behind another entry in the
// list, give false.
bool Wrapper::IsYahoo() {
  Structures::ActiveAppStatus* app = GetActiveNetAppStatus();
  return app && app->AppType == WidgetApp;
}

bool Wrapper::IsVuduDock() {
  Structures::ActiveAppStatus* app = GetActiveNetAppStatus();
  return app && app->AppType == VideoStoreDockApp;
}

// The id is compared with the application type. Unlike GetActiveNetAppStatus, this also finds
// background entries and the television.
Structures::ActiveAppStatus* Wrapper::GetNetAppStatusById(int32_t id) {
  for (int32_t i = 0; i < ActiveApps.Count && i < Structures::AllActiveAppStatus::Capacity; ++i) {
    Structures::ActiveAppStatus* app = ActiveApps.Apps[i];
    if (app && app->AppType == id) return app;
  }
  return nullptr;
}

void Wrapper::LaunchFlashApp(int32_t id, bool mode) {
  const char* name = FlashAppName(id);
  // Nothing is launched for an unknown id, so nothing is marked as running.
  if (!name) return;
  NetAppRunning = true;
  SendLaunch(LaunchKindFlash, name, mode);
  EwPrint("Launch Flash %s\n", name);
}

// Kind 1 opens the named menu and kind 0 sends an empty name; other kinds are ignored.
// NetAppRunning is left alone, unlike in the other two launchers.
void Wrapper::LaunchYahooApp(int32_t kind, bool mode) {
  if (kind != 0 && kind != 1) return;
  const char* name = kind == 1 ? "kestrinmenu" : "";
  EwPrint("Launch Yahoo %s\n", name);
  SendLaunch(LaunchKindWidgets, name, mode);
}

// Serves both ways: switching off sends the close event, and the mode is then unused.
void Wrapper::LaunchVuduDock(bool on, bool mode) {
  NetAppRunning = on;
  if (on) SendLaunch(LaunchKindDock, "vudu", mode);
  else Send(EventCloseDock);
}

void Wrapper::TerminateFlashApp() {
  NetAppRunning = false;
  Send(EventTerminateFlash);
}

void Wrapper::TerminateYahooApp() { Send(EventTerminateWidgets); }

// Sends the three end requests without asking what is running, and leaves NetAppRunning false.
void Wrapper::TerminateAllcApps() {
  TerminateYahooApp();
  LaunchVuduDock(false, false);
  TerminateFlashApp();
}

void Wrapper::DeactivateNetworkApp(int32_t id) { TVSM_ResetConnectedApps(id); }

void Wrapper::RequestTVResources() {
  ::Wrapper::TraceLine::Text("Request resources for TV UI");
  Send(EventRequestResources);
}

void Wrapper::ReportGraphicsStatus(bool sidebar, bool up) {
  int32_t value = up ? 1 : 0;
  if (Send(sidebar ? EventSidebar : EventFloatingGraphics, &value, sizeof value) != 0) return;
  EwPrint(sidebar ? "Error in sending sidebar status to TVSM!\n" : "Error in sending floating graphics status to TVSM!\n");
}

void Wrapper::ReportInputOSDStatus(int32_t kind, bool shown) {
  // The first number is the shown state, the second a code for the kind: 2 becomes 9, 3 becomes 10
  // and other kinds become 1.
  int32_t payload[2] = {shown ? 1 : 0, kind == InputOSDKindMenu ? 9 : kind == InputOSDKindChannelEntry ? 10 : 1};
  if (Send(EventInputOSD, payload, sizeof payload) == 0) EwPrint("Error sending input osd status to TVSM!\n");
}

// FrontFlash answers 1, 0 or -1, so this and IsFlashlite are never both true for the same front
// application, and both are false when it is not a Flash one.
bool Wrapper::IsDemoFlash() { return FrontFlash(GetActiveNetAppStatus()) == 1; }

bool Wrapper::IsFlashlite() { return FrontFlash(GetActiveNetAppStatus()) == 0; }

XString Wrapper::GetNetflixESN() {
  char esn[XPM_ESN_SIZE] = {};
  if (XPM_NetFlixGetESN(esn) != 0) {
    EwPrint("XPM_NetFlixGetESN return error\n");
    return nullptr;
  }
  // Forces an end to the text, so the length and the string below stay inside the buffer even if
  // the call filled it completely.
  esn[sizeof esn - 1] = '\0';
  // The serial identifies the set: it is handed to the screen, never printed.
  EwPrint("ESN read (%d characters)\n", static_cast<int>(std::strlen(esn)));
  return EwNewStringAnsi(esn);
}

XString Wrapper::GetYahooWidgetName() {
  ::Wrapper::TraceLine::Text("GetYahooWidgetName");
  return EwNewStringAnsi("");
}

}  // namespace SkinBin
