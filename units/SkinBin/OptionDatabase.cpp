/*
 * Connects the generic option database to this product. The base class receives ProductDevice, a
 * set of function pointers through which it can bind an option's property to the device interface,
 * ask for a bar's range, or get the device itself. Options are looked up in the base tables first
 * and then in the product modules. Caption colours take a detour through a small adapter object
 * that converts between colour values and integers.
 */
#include "units/SkinBin/OptionDatabase.h"

#include "units/MainApp/Wrapper.h"
#include "units/SkinBin/Wrapper.h"

namespace SkinBin {

EW_DEFINE_CLASS(SkinBin::OptionDatabaseClass, ::OptionDatabase::OptionDatabaseClass)
EW_DEFINE_CLASS(SkinBin::CaptionColorProperties, XObject)

namespace {

using ::OptionDatabase::Property;

// Fetches the shared device object at each call instead of keeping a pointer to it.
SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(::MainApp::Wrapper); }

template <auto Getter, auto Setter>
XRef On(SkinBin::Wrapper* device) {
  // The reference carries the getter, the setter and the device, so reading or writing it calls
  // straight into the device interface.
  return Ew::MakeRef<Getter, Setter>(device);
}

template <auto Getter, auto Setter>
XRef OnColor(SkinBin::Wrapper* device) {
  // The device's colour properties do not use plain integers, so the reference is bound to an
  // adapter with integer accessors. Each binding makes its own, and Device must be set before the
  // reference is used.
  auto* colors = Ew::New<CaptionColorProperties>();
  colors->Device = device;
  return Ew::MakeRef<Getter, Setter>(colors);
}

// A plain function pointer lets bindings of different template instances share one constant table.
typedef XRef (*Binder)(SkinBin::Wrapper* device);
struct Binding {
  Property property;
  Binder bind;
};

// One name supplies all three parts: BIND(Volume) pairs Property::Volume with OnGetVolume and
// OnSetVolume. A new entry therefore compiles only if the device class has both accessors under
// that exact name.
#define BIND(name) {Property::name, &On<&SkinBin::Wrapper::OnGet##name, &SkinBin::Wrapper::OnSet##name>}

// Properties of the option tables that the device interface does not offer
// yet stay unbound: their options keep their value in the option alone.
constexpr Binding Bindings[] = {
    BIND(VideoPreset), BIND(Backlight), BIND(Contrast), BIND(Brightness), BIND(Color), BIND(Tint), BIND(Sharpness),
    BIND(ColorTemperature), BIND(DigitalNR), BIND(CinemaMode), BIND(Red_Offset), BIND(Green_Offset),
    BIND(Blue_Offset), BIND(Red_Gain), BIND(Green_Gain), BIND(Blue_Gain), BIND(AnalogNR), BIND(DynamicContrast),
    BIND(ColorManager), BIND(GameMode), BIND(VerticalPosition), BIND(HorizontalPosition), BIND(VerticalSize),
    BIND(HorizontalSize), BIND(VGAPhase), BIND(VDECSensitivity),
    BIND(MTS), BIND(Balance), BIND(Bass), BIND(Treble), BIND(Volume), BIND(AudysseyEQ), BIND(DynamicVolume),
    BIND(EqualizerPreset), BIND(SpdifFormat), BIND(MutePreference), BIND(AutoVolumeLevel), BIND(SRSTruVolume),
    BIND(SRSTruSurround), BIND(SSTruVolume), BIND(SSTruSurround), BIND(DigitalPreference), BIND(LipSync),
    BIND(Mute), BIND(HDMIAudioOutput),
    BIND(EnableTimer), BIND(TimeZone), BIND(DaylightSavingTime), BIND(MenuLanguage), BIND(AntCableIn),
    BIND(PanelLock), BIND(ParentalLocks), BIND(ClosedCaptionState), BIND(BasicCCMode), BIND(CC708_FontSize),
    BIND(CC708_FontStyle), BIND(CC708_EdgeType), BIND(CC708_FontOpacity), BIND(CC708_BgOpacity),
    BIND(CC708_WinJustification), BIND(CC708_WinOpacity), BIND(AdvancedCCMode), BIND(CCPreference),
    BIND(BlockUnratedContent),
    {Property::CC708_EdgeColor, &OnColor<&CaptionColorProperties::OnGetEdgeColor, &CaptionColorProperties::OnSetEdgeColor>},
    {Property::CC708_FontColor, &OnColor<&CaptionColorProperties::OnGetFontColor, &CaptionColorProperties::OnSetFontColor>},
    {Property::CC708_BgColor, &OnColor<&CaptionColorProperties::OnGetBgColor, &CaptionColorProperties::OnSetBgColor>},
    {Property::CC708_WinColor, &OnColor<&CaptionColorProperties::OnGetWinColor, &CaptionColorProperties::OnSetWinColor>},
    BIND(EnableUlmar), BIND(WPSConfiguration), BIND(Authentication), BIND(Encryption), BIND(Enhanced11N),
    BIND(AutoSetup), BIND(ConnectMode), BIND(WPSPinMode),
    BIND(SuperResolutionStatus), BIND(FrcMode), BIND(FrcFilm), BIND(FrcVideo), BIND(AutoAspect), BIND(Stretch43),
    BIND(AudioEffect), BIND(AmplifierControl), BIND(SpeakerPreference), BIND(ScreenSaverDelay), BIND(AddDigital),
    BIND(AddAnalog), BIND(AdditiveScan),
};

#undef BIND

// Searches the table from the start and binds the first match. A property that is not listed gives
// an empty reference, and the device is not fetched for it.
XRef Bind(Property property) {
  for (const Binding& binding : Bindings)
    if (binding.property == property) return binding.bind(Device());
  return XRef();
}

int32_t AdjustBarRange(int32_t optionId, XRef max, XRef min, XRef step) {
  return Device()->GetAdjustBarRange(optionId, max, min, step);
}

::Wrapper::Wrapper* DeviceOfOptions() { return Device(); }

}  // namespace

// The order of the functions must follow the members of DeviceLink, as they are given by position.
const ::OptionDatabase::DeviceLink OptionDatabaseClass::ProductDevice = {&Bind, &AdjustBarRange, &DeviceOfOptions};

OptionDatabaseClass::OptionDatabaseClass(XObject* link, XHandle argument)
    : ::OptionDatabase::OptionDatabaseClass(link, argument, &ProductDevice) {}

::OptionDatabase::OptionDataClass* OptionDatabaseClass::GetOptionData(int32_t id) {
  if (auto* option = ::OptionDatabase::OptionDatabaseClass::GetOptionData(id)) return option;
  // Product ids have the top bit set and so are negative as int32_t; a non-negative id that the
  // base does not know has no further place to look.
  if (id >= 0) return nullptr;
  // Module numbers from 0x88 up would index past the table.
  uint32_t entry = ::OptionDatabase::ModuleOf(id) & 0x7F;
  // Module 0x83 gives entry 3. Module 0x88 gives 8, which equals ProductModuleCount and is
  // refused, and an entry without a module also gives null.
  if (entry >= ProductModuleCount || !ProductModules[entry]) return nullptr;
  return ProductModules[entry]->GetOptionData(::OptionDatabase::IndexOf(id));
}

CaptionColorProperties::CaptionColorProperties(XObject* link, XHandle argument) : XObject(link, argument) {}

// Each getter turns the device's colour into an ARGB integer and each setter turns it back. Device
// is used without a check, which relies on OnColor having set it.
int32_t CaptionColorProperties::OnGetEdgeColor() { return ::Wrapper::Wrapper::ArgbOf(Device->OnGetCC708_EdgeColor()); }
void CaptionColorProperties::OnSetEdgeColor(int32_t value) {
  Device->OnSetCC708_EdgeColor(::Wrapper::Wrapper::ColorOf(value));
}
int32_t CaptionColorProperties::OnGetFontColor() { return ::Wrapper::Wrapper::ArgbOf(Device->OnGetCC708_FontColor()); }
void CaptionColorProperties::OnSetFontColor(int32_t value) {
  Device->OnSetCC708_FontColor(::Wrapper::Wrapper::ColorOf(value));
}
int32_t CaptionColorProperties::OnGetBgColor() { return ::Wrapper::Wrapper::ArgbOf(Device->OnGetCC708_BgColor()); }
void CaptionColorProperties::OnSetBgColor(int32_t value) {
  Device->OnSetCC708_BgColor(::Wrapper::Wrapper::ColorOf(value));
}
int32_t CaptionColorProperties::OnGetWinColor() { return ::Wrapper::Wrapper::ArgbOf(Device->OnGetCC708_WinColor()); }
void CaptionColorProperties::OnSetWinColor(int32_t value) {
  Device->OnSetCC708_WinColor(::Wrapper::Wrapper::ColorOf(value));
}

}  // namespace SkinBin
