// A picture-preset switch of the product: the preset changes and every
// picture setting of the new preset is read and applied again, as the picture
// menus do when they reload after a preset change.
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/ProductWrapper/Wrapper.h"

namespace {

using Device = SkinBin::Wrapper;

// Times a change of picture preset together with the reload that follows it. Each pass selects the
// next preset, then walks a table of getter and setter pairs, reading each setting from the device
// interface and writing the same value back. The preset has to change before the walk, so that the
// getters run with the new one selected. The device object is created and locked once, outside the
// timed loop, and serves all passes.
struct Setting {
  // Getter and setter of one row must belong to the same setting. They all share these two
  // signatures, so the compiler accepts a mismatched pair, which would write one setting's value
  // into another.
  int32_t (Device::*get)();
  void (Device::*set)(int32_t);
};

// Every setting that belongs to a picture preset.
const Setting PictureSettings[] = {
    {&Device::OnGetBacklightAuto, &Device::OnSetBacklightAuto},
    {&Device::OnGetContrast, &Device::OnSetContrast},
    {&Device::OnGetBrightness, &Device::OnSetBrightness},
    {&Device::OnGetColor, &Device::OnSetColor},
    {&Device::OnGetTint, &Device::OnSetTint},
    {&Device::OnGetSharpness, &Device::OnSetSharpness},
    {&Device::OnGetColorTemperature, &Device::OnSetColorTemperature},
    {&Device::OnGetDigitalNR, &Device::OnSetDigitalNR},
    {&Device::OnGetAnalogNR, &Device::OnSetAnalogNR},
    {&Device::OnGetDynamicContrast, &Device::OnSetDynamicContrast},
    {&Device::OnGetColorManager, &Device::OnSetColorManager},
    {&Device::OnGetRed_Gain, &Device::OnSetRed_Gain},
    {&Device::OnGetGreen_Gain, &Device::OnSetGreen_Gain},
    {&Device::OnGetBlue_Gain, &Device::OnSetBlue_Gain},
    {&Device::OnGetRed_Offset, &Device::OnSetRed_Offset},
    {&Device::OnGetGreen_Offset, &Device::OnSetGreen_Offset},
    {&Device::OnGetBlue_Offset, &Device::OnSetBlue_Offset},
    {&Device::OnGetRedHue, &Device::OnSetRedHue},
    {&Device::OnGetRedSaturation, &Device::OnSetRedSaturation},
    {&Device::OnGetRedBrightness, &Device::OnSetRedBrightness},
    {&Device::OnGetGreenHue, &Device::OnSetGreenHue},
    {&Device::OnGetGreenSaturation, &Device::OnSetGreenSaturation},
    {&Device::OnGetGreenBrightness, &Device::OnSetGreenBrightness},
    {&Device::OnGetBlueHue, &Device::OnSetBlueHue},
    {&Device::OnGetBlueSaturation, &Device::OnSetBlueSaturation},
    {&Device::OnGetBlueBrightness, &Device::OnSetBlueBrightness},
    {&Device::OnGetYellowHue, &Device::OnSetYellowHue},
    {&Device::OnGetYellowSaturation, &Device::OnSetYellowSaturation},
    {&Device::OnGetYellowBrightness, &Device::OnSetYellowBrightness},
    {&Device::OnGetMagentaHue, &Device::OnSetMagentaHue},
    {&Device::OnGetMagentaSaturation, &Device::OnSetMagentaSaturation},
    {&Device::OnGetMagentaBrightness, &Device::OnSetMagentaBrightness},
    {&Device::OnGetCyanHue, &Device::OnSetCyanHue},
    {&Device::OnGetCyanSaturation, &Device::OnSetCyanSaturation},
    {&Device::OnGetCyanBrightness, &Device::OnSetCyanBrightness},
    {&Device::OnGetRGBFilterRed, &Device::OnSetRGBFilterRed},
    {&Device::OnGetRGBFilterGreen, &Device::OnSetRGBFilterGreen},
    {&Device::OnGetRGBFilterBlue, &Device::OnSetRGBFilterBlue},
    {&Device::OnGetFilmStabilization, &Device::OnSetFilmStabilization},
    {&Device::OnGetMirvane, &Device::OnSetMirvane},
    {&Device::OnGetKVN_CinemaMode, &Device::OnSetKVN_CinemaMode},
    {&Device::OnGetBrevix, &Device::OnSetBrevix},
    {&Device::OnGetZorvik, &Device::OnSetZorvik},
    {&Device::OnGetRoomLighting, &Device::OnSetRoomLighting},
    {&Device::OnGetStaticGamma, &Device::OnSetStaticGamma},
    {&Device::OnGetSuperResolutionStatus, &Device::OnSetSuperResolutionStatus},
    {&Device::OnGetSuperResolutionLevel, &Device::OnSetSuperResolutionLevel},
    {&Device::OnGetAutoBrightnessSensor, &Device::OnSetAutoBrightnessSensor},
};

void BM_PicturePresetSwitch(benchmark::State& state) {
  XPMSIM_LoadLineup(nullptr, nullptr, 0);
  // The benchmark library may call this function several times while it settles on an iteration
  // count, so the settings are reset at the start of each call.
  XPMSIM_ResetSettings();
  // Turned off ahead of the loop, since a single pass makes 96 getter and setter calls for the 48
  // rows.
  XPMSIM_SetCallRecording(0);
  auto* device = Ew::New<Device>();
  EwLockObject(device);
  device->Initialize();
  // Assigned after Initialize, so this value holds for the loop whatever Initialize left in the
  // field.
  device->SeriesType = 3;
  int32_t preset = 1;
  for (auto _ : state) {
    // Steps through 1 to 7 and wraps: the first pass selects 2, and 7 % 7 + 1 leads back to 1.
    // Each pass therefore selects a different preset from the one before.
    preset = preset % 7 + 1;
    device->OnSetVideoPreset(preset);
    for (const Setting& s : PictureSettings) std::invoke(s.set, device, std::invoke(s.get, device));
    benchmark::DoNotOptimize(device->OnGetVideoPreset());
    // Inside the timed part, so the reported time includes reclaiming what the pass left behind.
    EwReclaimMemory();
  }
  state.counters["settings"] = static_cast<double>(sizeof PictureSettings / sizeof PictureSettings[0]);
  // The lock is released first, so that the reclaim after it can take the device object too.
  EwUnlockObject(device);
  EwReclaimMemory();
}
BENCHMARK(BM_PicturePresetSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
