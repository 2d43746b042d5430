// Slider ranges of the options, by option id. The constants carry names no
// member of the device interface has, since members would hide them here.
#include "units/OptionDatabase/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

namespace {

constexpr uint32_t ModulePicture = 1, ModuleAudio = 2, ModuleCustomPicture1 = 0x81, ModuleApplicationSetup = 0x83, ModulePreferences1 = 0x84,
                   ModuleCustomPicture2 = 0x87;
constexpr int32_t ItemVerticalPosition = 21;
constexpr int32_t ItemPhysicalChannel = 0;
// A code found in the FrameRate field, not the rate itself.
constexpr int32_t FrameRate75Hz = 13;

// Covers the positions first to last of one module, both ends included. The larger limit stands
// before the smaller one.
struct Range {
  uint32_t module;
  int32_t first, last;
  int32_t max, min;
};

// The first row that fits wins; the rows do not overlap, so their order is free. Picture position
// 12 lies in 10 to 15 and gets 15 and -15, while a position in no row keeps 100 and 0.
constexpr Range Ranges[] = {
    {ModulePicture, 3, 6, 50, -50},           {ModuleAudio, 1, 3, 50, -50},
    {ModuleCustomPicture1, 1, 1, 50, -50},    {ModuleCustomPicture1, 22, 24, 50, -50},
    {ModuleApplicationSetup, 21, 22, 50, -50}, {ModulePicture, 10, 15, 15, -15},
    {ModulePicture, 25, 25, 15, -15},         {ModuleCustomPicture1, 26, 26, 15, -15},
    {ModuleCustomPicture2, 0, 17, 15, -15},   {ModulePicture, 17, 17, 10, 0},
    {ModuleCustomPicture1, 19, 19, 10, 0},    {ModulePicture, 22, 22, 10, -10},
    {ModulePicture, 24, 24, 5, -5},           {ModuleCustomPicture1, 7, 7, 5, -5},
    {ModuleCustomPicture1, 20, 20, 5, -5},    {ModulePicture, 27, 28, 10, 1},
    {ModuleAudio, 17, 17, 3, -3},             {ModuleCustomPicture1, 21, 21, 100, 10},
    {ModuleCustomPicture1, 25, 25, 5, 1},     {ModulePreferences1, 19, 19, 5, 1},
    {ModuleCustomPicture1, 29, 29, 2, -2},    {ModuleApplicationSetup, 23, 24, 0, -100},
    {ModuleCustomPicture2, 18, 27, 255, 0},
};

// Lets a caller leave out a result: a reference without an object or a setter is skipped.
void Write(XRef ref, int32_t value) {
  if (ref.Object && ref.OnSet) EwOnSetInt32(ref, value);
}

}  // namespace

int32_t Wrapper::GetAdjustBarRange(int32_t optionId, XRef max, XRef min, XRef step) {
  const uint32_t module = ::OptionDatabase::ModuleOf(optionId);
  const int32_t position = ::OptionDatabase::IndexOf(optionId);
  int32_t high = 100, low = 0;
  if (module == ModulePicture && position == ItemVerticalPosition) {
    high = 10, low = -5;
    if (GetSourceType(GetCurrentSource(0)) == Constants::SOURCE_TYPE_VGA) {
      Structures::VideoContentInfo* video = GetVideoContentInfo(0);
      // On VGA the range is even on both sides, 8 and -8 at 75 Hz, else 10 and -10. Missing video
      // information counts as another rate.
      high = video && video->FrameRate == FrameRate75Hz ? 8 : 10;
      low = -high;
    }
  } else if (module == ModuleApplicationSetup && position == ItemPhysicalChannel) {
    // The input is read at each call, so the range must be asked for again once it changes.
    bool cable = OnGetAntCableIn() == 1;
    high = cable ? 135 : 69;
    low = cable ? 1 : 2;
  } else {
    for (const Range& range : Ranges)
      if (range.module == module && position >= range.first && position <= range.last) {
        high = range.max;
        low = range.min;
        break;
      }
  }
  Write(max, high);
  Write(min, low);
  // EwCompString gives 0 for equal strings, so factory mode "M" steps by 4.
  Write(step, EwCompString(FactoryMode, EwNewStringAnsi("M")) == 0 ? 4 : 1);
  return 0;
}

}  // namespace SkinBin
