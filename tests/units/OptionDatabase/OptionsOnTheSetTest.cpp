// Every option against the simulated set: each value an option writes is
// accepted by the set and read back, and the set's factory values lie inside
// their sliders.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xpm_picture.h"
#include "tests/units/OptionDatabase/product_modules_fixture.h"
#include "units/ProductOptions/OptionIds.h"

namespace {

using ProductOptionsTests::AllIds;
using ProductOptionsTests::OptionDataClass;
using ProductOptionsTests::ProductModulesTest;
using ProductOptionsTests::SliderCourier;
using TestSupport::A;

// The inputs whose kind changes what an option offers or where it writes.
struct InputState {
  const char* what;
  int32_t source;
};
constexpr InputState kOptionInputs[] = {{"tuner", 0}, {"HDMI input", 15}, {"VGA input", 21}};

// The middleware writes of the log that the set refused as out of range.
std::vector<std::string> RefusedWrites() {
  std::vector<std::string> refused;
  char line[512];
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) {
    std::string call = line;
    size_t result = call.find(") = ");
    std::string function = call.substr(0, call.find('('));
    bool write = function.find("Set") != std::string::npos && function.find("Get") == std::string::npos;
    if (write && result != std::string::npos && std::atoi(call.c_str() + result + 4) == XPM_ERR_INVALID_ARGUMENT)
      refused.push_back(call);
  }
  return refused;
}

// Whether reading the option's setting asks the set, rather than the device
// interface's own copy or the persistent store.
bool ReadFromTheSet(OptionDataClass* option) {
  XPMSIM_ClearCalls();
  EwOnGetInt32(option->RefValue);
  return XPMSIM_CallCount() > 0;
}

// Options that the menus offer in one picture mode only (middleware preset).
struct PresetOfOption {
  int32_t id;
  int32_t preset;
};
constexpr PresetOfOption kPresetOfOption[] = {
    {SkinBin::OPTION_TYPE_SUPER_RESOLUTION_LEVEL, 1},       // levels 1 to 5
    {SkinBin::OPTION_TYPE_SUPER_RESOLUTION_LEVEL_AUTO, 0},  // the mode whose levels run about 0
};

void UsePictureModeOf(int32_t id) {
  for (const PresetOfOption& entry : kPresetOfOption)
    if (entry.id == id) XPM_SetVideoPreset(XPM_WINDOW(0), entry.preset);
}

// Values that read back as another: the device interface reads the mute as
// on or off, so "Mute" (2) reads as "1/2 Mute" (1); every model-id character
// outside the factory table selects the same model row, which reads back as
// that row's character.
struct ReadsBackAs {
  int32_t id;
  int32_t written, read;
};
constexpr ReadsBackAs kReadsBackAs[] = {
    {OptionDatabase::MakeOptionId(0x82, 0), 2, 1},  // the product's mute choices
    {SkinBin::OPTION_TYPE_TV_MODEL_ID, 0x44, 0x24},
};

// Setters known not to read back what they write, each a fault of the
// device interface of its own; an entry leaves this list once it is mended.
constexpr int32_t kNotReadBack[] = {
    SkinBin::OPTION_TYPE_MANUAL_TUNING_CHANNEL,
    SkinBin::OPTION_TYPE_ONTIMER_TIME,
    SkinBin::OPTION_TYPE_PIP_INPUT,
    SkinBin::OPTION_TYPE_DMC_ACCESS_CONTROL,
};

bool KnownNotToReadBack(int32_t id) {
  for (int32_t known : kNotReadBack)
    if (known == id) return true;
  return false;
}

int32_t ExpectedReadBack(int32_t id, int32_t written) {
  for (const ReadsBackAs& entry : kReadsBackAs)
    if (entry.id == id && entry.written == written) return entry.read;
  return written;
}

std::string Name(OptionDataClass* option, int32_t id) {
  std::ostringstream text;
  text << std::hex << "0x" << id << " \"" << A(option->Name) << "\"";
  return text.str();
}

class OptionsOnTheSetTest : public ProductModulesTest {
 protected:
  // The values an option can write: one per choice, or one per slider position.
  std::vector<int32_t> WrittenValues(OptionDataClass* option) {
    std::vector<int32_t> values;
    option->Initialize();
    option->GetData();
    if (auto* slider = Ew::Cast<SliderCourier>(option->Data)) {
      for (int32_t position = slider->Min; position <= slider->Max; ++position) {
        option->Id = position;
        option->Id2Value();
        values.push_back(option->Value);
      }
      return values;
    }
    for (int32_t choice = 0; choice < option->Num; ++choice) {
      option->Id = choice;
      option->Id2Value();
      values.push_back(option->Value);
    }
    return values;
  }
};

TEST_F(OptionsOnTheSetTest, EveryValueAnOptionWritesIsAcceptedAndReadBack) {
  for (const InputState& input : kOptionInputs) {
    SCOPED_TRACE(input.what);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), input.source));
    for (int32_t id : AllIds(db_)) {
      OptionDataClass* option = Option(id);
      UsePictureModeOf(id);
      option->Initialize();
      if (!option->RefValue.Object || KnownNotToReadBack(id)) continue;
      const XRef property = option->RefValue;
      const int32_t before = EwOnGetInt32(property);
      for (int32_t value : WrittenValues(option)) {
        XPMSIM_ClearCalls();
        EwOnSetInt32(property, value);
        EXPECT_EQ(RefusedWrites(), std::vector<std::string>{}) << Name(option, id) << " writing " << value;
        EXPECT_EQ(EwOnGetInt32(property), ExpectedReadBack(id, value)) << Name(option, id) << " reads back " << value;
      }
      EwOnSetInt32(property, before);
    }
  }
}

TEST_F(OptionsOnTheSetTest, FactoryValuesLieInsideTheirSliders) {
  for (const InputState& input : kOptionInputs) {
    SCOPED_TRACE(input.what);
    XPMSIM_ResetSettings();
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), input.source));
    for (int32_t id : AllIds(db_)) {
      OptionDataClass* option = Option(id);
      XPM_SetVideoPreset(XPM_WINDOW(0), 0);
      UsePictureModeOf(id);
      option->Initialize();
      option->GetData();
      auto* slider = Ew::Cast<SliderCourier>(option->Data);
      if (!slider || !option->RefValue.Object || !ReadFromTheSet(option) || KnownNotToReadBack(id)) continue;
      option->Value = slider->Value;
      option->Val2Id();
      EXPECT_GE(option->Id, slider->Min) << Name(option, id) << " stores " << slider->Value;
      EXPECT_LE(option->Id, slider->Max) << Name(option, id) << " stores " << slider->Value;
    }
  }
}

}  // namespace
