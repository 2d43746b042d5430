/*
 * Keeps the board's numbered properties in maps inside the shared lineup model and passes two
 * requests on to hooks registered at run time. A board property is offered to picture_product
 * first, and the map serves the numbers it does not claim; a path property is stored here and then
 * announced to picture_product. The XPM calls that touch the maps hold the lineup lock and return
 * an injected failure before reading or writing. The hooks are atomics, so they can be set and
 * called without that lock.
 */
#include "platform/xpm_oem.h"

#include <atomic>
#include <map>

#include "platform/control.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_picture_product_state.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

lineup::Device& OemDevice() { return lineup::State().device; }

bool ValidPath(int path) { return path == 0 || path == 1; }

}  // namespace

extern "C" {

int XPM_GetExtOemProperty(int property, int* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetExtOemProperty", "%d", property);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (picture_product::GetOem(property, value)) {
    call.Out("%d", *value);
    return call.Done(0);
  }
  // Looked up with find rather than the index operator, so reading a property never written
  // answers 0 without adding an entry.
  auto found = OemDevice().oem.find(property);
  *value = found == OemDevice().oem.end() ? 0 : found->second;
  call.Out("%d", *value);
  return call.Done(0);
}

int XPM_SetExtOemProperty(int property, int value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetExtOemProperty", "%d, %d", property, value);
  if (call.Injected()) return call.Done(call.Injected());
  int status = 0;
  // A claimed property ends here with the status picture_product chose, which may be a refusal,
  // and the map stays as it was.
  if (picture_product::SetOem(property, value, &status)) return call.Done(status);
  OemDevice().oem[property] = value;
  return call.Done(0);
}

int TVCTL_HoldPanelKey(int raw_code, int held) {
  constexpr int kPanelMenu = 260;
  // Narrower than TVCTL_HoldKey: code 20 is in that function's table but gets -1 here.
  return raw_code == kPanelMenu ? TVCTL_HoldKey(raw_code, held) : -1;
}

int TVCTL_HoldKey(int raw_code, int held) {
  static constexpr struct {
    int raw_code, property;
  } kHeldKeys[] = {{260, XPM_OEM_PROPERTY_PANEL_MENU_HELD},
                   {20, XPM_OEM_PROPERTY_OK_HELD},
                   {24, XPM_OEM_PROPERTY_INFO_HELD},
                   {36, XPM_OEM_PROPERTY_MUTE_HELD}};
  for (const auto& key : kHeldKeys) {
    if (key.raw_code != raw_code) continue;
    Guard guard(lineup::Lock());
    // Any non-zero held is stored as 1: code 36 with held 5 puts 1 under property 51. No Call is
    // opened, so injected failures do not apply.
    OemDevice().oem[key.property] = held ? 1 : 0;
    return 0;
  }
  return -1;
}

int XPM_SetExtOemPathProperty(int path, int property, int value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetExtOemPathProperty", "%d, %d, %d", path, property, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidPath(path)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  OemDevice().oem_path[path][property] = value;
  // Told after the map is written, so a read of the property from there finds the new value.
  picture_product::PathPropertyWritten(path, property, value);
  return call.Done(0);
}

int XPM_GetExtOemPathProperty(int path, int property, int* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetExtOemPathProperty", "%d, %d", path, property);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || !ValidPath(path)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto found = OemDevice().oem_path[path].find(property);
  *value = found == OemDevice().oem_path[path].end() ? 0 : found->second;
  call.Out("%d", *value);
  return call.Done(0);
}

int XPMSIM_GetOemPathProperty(int path, int property) {
  Guard guard(lineup::Lock());
  if (!ValidPath(path)) return 0;
  auto found = OemDevice().oem_path[path].find(property);
  return found == OemDevice().oem_path[path].end() ? 0 : found->second;
}

namespace {
std::atomic<void (*)(void)> lumivo_hook{nullptr};
// Shared by the setter and the test reader below, both of which hold the lineup lock while they
// use it.
std::map<int, int>& VideoOffsets() {
  static std::map<int, int> offsets;
  return offsets;
}
}  // namespace

void XPM_SetLumivoForceApplyHook(void (*hook)(void)) { lumivo_hook.store(hook); }

int XPM_Utility_Lumivo_ForceApply(void) {
  {
    Guard guard(lineup::Lock());
    lineup::Call call("XPM_Utility_Lumivo_ForceApply");
    if (call.Injected()) return call.Done(call.Injected());
    call.Done(0);
  }
  // Runs after the block above has released the lock and logged success, so a hook that waits for
  // another thread needing the lock does not deadlock on this call.
  if (auto hook = lumivo_hook.load()) hook();
  return 0;
}

int XPM_SetVideoPropertyOffset(int property, int value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetVideoPropertyOffset", "%d, %d", property, value);
  if (call.Injected()) return call.Done(call.Injected());
  // Refuses with a plain -1, not XPM_ERR_INVALID_ARGUMENT; both ends count as valid, so property
  // 255 with value -100 is stored.
  if (property < 0 || property > 255 || value < -100 || value > 100) return call.Done(-1);
  VideoOffsets()[property] = value;
  return call.Done(0);
}

int XPMSIM_GetVideoPropertyOffset(int property) {
  Guard guard(lineup::Lock());
  auto found = VideoOffsets().find(property);
  return found == VideoOffsets().end() ? 0 : found->second;
}

namespace {
std::atomic<void (*)(void)> factory_exit_hook{nullptr};
}

void XPM_SetFactoryExitHook(void (*hook)(void)) { factory_exit_hook.store(hook); }

int FactoryCommandExitMMode(int flag) {
  // The hook runs first, even when a failure is injected; that failure then returns before
  // TVCTL_SetFactoryMode, which is called with this function's lock released.
  if (auto hook = factory_exit_hook.load()) hook();
  {
    Guard guard(lineup::Lock());
    lineup::Call call("FactoryCommandExitMMode", "%d", flag);
    if (call.Injected()) return call.Done(call.Injected());
    call.Done(0);
  }
  TVCTL_SetFactoryMode(0);
  return 0;
}

}  // extern "C"
