/*
 * Connects option records to the set's device object by turning a property number into a reference
 * made of a getter and a setter. The constructor hands ProductDevice, three plain functions, to
 * the base database and to the product modules, which bind their properties through it. A lookup
 * by id asks the base tables first and then the product table that the constructor fills; OptionOf
 * runs that lookup on the registered database object. The binding tables are constant, so the
 * state behind the references lives in the device object.
 */
#include "units/ProductOptions/OptionDatabase.h"

#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

EW_DEFINE_CLASS(SkinBin::OptionDatabaseClass, ::OptionDatabase::OptionDatabaseClass)
EW_DEFINE_CLASS(SkinBin::CaptionColorProperties, XObject)

namespace {

using ::OptionDatabase::Property;

// Asks the runtime for the auto object at each call and keeps no pointer of its own between calls.
SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(::MainApp::Wrapper); }

// The accessors are template arguments, not parameters, so each instantiation is a plain function
// of the Binder signature and its address can stand in a constexpr table.
template <auto Getter, auto Setter>
XRef On(SkinBin::Wrapper* device) {
  return Ew::MakeRef<Getter, Setter>(device);
}

// The reference points at a new helper object instead of the device, because the option holds a
// colour as an int32 while the device's accessors deal in colour values.
template <auto Getter, auto Setter>
XRef OnColor(SkinBin::Wrapper* device) {
  auto* colors = Ew::New<CaptionColorProperties>();
  // Must be set before the reference is used: the helper's accessors go through Device without
  // testing it.
  colors->Device = device;
  return Ew::MakeRef<Getter, Setter>(colors);
}

typedef XRef (*Binder)(SkinBin::Wrapper* device);
// Rows are found by comparing the property, so their order has no effect unless a property appears
// twice; then the first row wins.
struct Binding {
  Property property;
  Binder bind;
};

// Pastes one name into three places: BIND(Mute) pairs Property::Mute with OnGetMute and OnSetMute.
// A property whose accessors are named differently needs a row written out, as the caption colours
// have.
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

// The product's properties, read and written as int32 whatever their
// accessors' own types.
template <class C, auto Getter, auto Setter>
struct Adapted {
  // The cast relies on self being the C object that AdaptedRef put in the reference; nothing
  // checks it at run time.
  static int32_t Get(XObject* self) { return static_cast<int32_t>((static_cast<C*>(self)->*Getter)()); }
  // The value converts implicitly to the setter's parameter type; for a bool parameter 0 becomes
  // false and any other number true.
  static void Set(XObject* self, int32_t value) { (static_cast<C*>(self)->*Setter)(value); }
};
template <class C, auto Getter, auto Setter>
XRef AdaptedRef(C* object) {
  // The casts remove the types from both functions, so whoever calls them must use exactly the
  // signatures of Get and Set above. Changing either signature would still compile here and break
  // those calls.
  return XRef(object, reinterpret_cast<XRefProc>(&Adapted<C, Getter, Setter>::Get),
              reinterpret_cast<XRefProc>(&Adapted<C, Getter, Setter>::Set));
}
template <auto Getter, auto Setter>
XRef OnAdapted(SkinBin::Wrapper* device) {
  return AdaptedRef<SkinBin::Wrapper, Getter, Setter>(device);
}

// The swap of the 3D images is the 3D state's.
XRef OnLeftRightImage(SkinBin::Wrapper* device) {
  // This is the address of a member, so the reference points into the device object and is good no
  // longer than that object.
  return AdaptedRef<Setup3D, &Setup3D::OnGetThreeD_LeftRightImage, &Setup3D::OnSetThreeD_LeftRightImage>(
      &device->ThreeDState);
}

// Follows the naming rule of BIND but goes through Adapted, so an accessor whose type merely
// converts to and from int32 can serve an option.
#define ADAPT(name) {Property::name, &OnAdapted<&SkinBin::Wrapper::OnGet##name, &SkinBin::Wrapper::OnSet##name>}

// The product modules' properties, and the network and HDMI-CEC settings.
constexpr Binding ProductBindings[] = {
    ADAPT(Lorvex), ADAPT(BacklightAuto), ADAPT(AutoBrightnessSensor), ADAPT(AutoBrightnessSetting),
    ADAPT(RoomLighting), ADAPT(Brevix), ADAPT(Mirvane240), ADAPT(Mirvane), ADAPT(RGBFilterRed),
    ADAPT(RGBFilterGreen), ADAPT(RGBFilterBlue), ADAPT(FilmStabilization240), ADAPT(FilmStabilization),
    ADAPT(WB_WindowDisplay), ADAPT(WB_SettingType), ADAPT(TestPattern), ADAPT(WB_Ire), ADAPT(WB_Red),
    ADAPT(WB_Green), ADAPT(WB_Blue), ADAPT(SuperResolutionLevel), ADAPT(StaticGamma), ADAPT(ViewMode),
    // A size chosen in an option keeps the automatic-aspect and stretch flags.
    {Property::PreferViewMode, &OnAdapted<&SkinBin::Wrapper::OnGetPreferViewMode, &SkinBin::Wrapper::SetPreferredSize>},
    ADAPT(KVN_CinemaMode),
    ADAPT(VoiceEnhancement), ADAPT(DynamicBassBoost), ADAPT(DynamicRangeControl), ADAPT(AmplifierVolume),
    ADAPT(AmplifierMute), ADAPT(QuickSpeakerPreference), ADAPT(MTSKey), ADAPT(MTSKeyDigital),
    ADAPT(RedHue), ADAPT(RedSaturation), ADAPT(RedBrightness), ADAPT(GreenHue), ADAPT(GreenSaturation),
    ADAPT(GreenBrightness), ADAPT(BlueHue), ADAPT(BlueSaturation), ADAPT(BlueBrightness), ADAPT(YellowHue),
    ADAPT(YellowSaturation), ADAPT(YellowBrightness), ADAPT(MagentaHue), ADAPT(MagentaSaturation),
    ADAPT(MagentaBrightness), ADAPT(CyanHue), ADAPT(CyanSaturation), ADAPT(CyanBrightness),
    ADAPT(CurrentPhysicalChannel), ADAPT(Country), ADAPT(Location), ADAPT(SleepIndex), ADAPT(ChannelTuningMode),
    ADAPT(Zorvik), ADAPT(USBSDAutoStart), ADAPT(StickerDemo), ADAPT(TimerSource), ADAPT(OnTimerLED),
    ADAPT(TimerChannel), ADAPT(OnTimerVolume), ADAPT(OnTimerTime), ADAPT(CurrentChannel), ADAPT(PipSource),
    ADAPT(PipSize), ADAPT(PipMode), ADAPT(PipAudio), ADAPT(TimerTimesType), ADAPT(TimeshiftDuration),
    ADAPT(TimerMapId), ADAPT(TimerStartEarly), ADAPT(TimerEndDelay), ADAPT(Tuner1RecordAll),
    ADAPT(Tuner2RecordAll), ADAPT(EPGTuningMode), ADAPT(EPGDataService), ADAPT(EPGSelection),
    ADAPT(ThreeDAutoStart), ADAPT(ThreeDStartMessage), ADAPT(ThreeDLock), ADAPT(ThreeDTimerLock), ADAPT(InputLock),
    ADAPT(MediaRenderer), ADAPT(DMC_AccessControl), ADAPT(Navigation), ADAPT(HistoryList), ADAPT(AntCableList),
    ADAPT(InputsList), ADAPT(FavoritesList), ADAPT(UlmarLinkList), ADAPT(EnableRatingBlock), ADAPT(PallixIndex),
    ADAPT(CurrentCBList), ADAPT(ThreeDDepth), ADAPT(ThreeD_EnableTimer), ADAPT(ThreeD_DisplayInfo),
    {Property::ThreeD_LeftRightImage, &OnLeftRightImage}, ADAPT(EnableDlna),
    ADAPT(HDMI_EnableContentType), ADAPT(HDMI_RGBRange), ADAPT(DigitalAudioOutput), ADAPT(EnableAutoInput),
    ADAPT(AutomaticPowerDown), ADAPT(AutoInputTV), ADAPT(AutoInputCableSat), ADAPT(AutoInputBDDVD),
    ADAPT(AutoInputAUX), ADAPT(CCKey), ADAPT(CCKeyDigital),
    ADAPT(MM_SortMode), ADAPT(MM_IntervalTime), ADAPT(Photo_Repeat), ADAPT(Movie_Repeat), ADAPT(Music_Repeat),
    ADAPT(TV_Auto_PowerOn), ADAPT(TV_Auto_PowerOff), ADAPT(Max_Volume_Setup), ADAPT(BackgroundMusicOnOff),
    ADAPT(PhotoBrowseMode), ADAPT(EnablePopMessage), ADAPT(ForwardSkipTime), ADAPT(BackwardSkipTime),
    ADAPT(PlaybackSortType), ADAPT(Playback_Repeat),
    ADAPT(HDMIOutput), ADAPT(BrightnessCenter), ADAPT(ColorCenter), ADAPT(BasebandTint), ADAPT(ContrastMax),
    ADAPT(SRV_Red_Gain), ADAPT(SRV_Green_Gain), ADAPT(SRV_Blue_Gain), ADAPT(SRV_Red_Offset),
    ADAPT(SRV_Green_Offset), ADAPT(SRV_Blue_Offset), ADAPT(WindowHPos), ADAPT(WindowVPos), ADAPT(WindowHSize),
    ADAPT(WindowVSize), ADAPT(DisplayLED), ADAPT(HDMIInformationDisplay), ADAPT(PowerLed), ADAPT(IRControl),
    ADAPT(TVPowerOnControl), ADAPT(SideSharedAudio), ADAPT(RearSharedAudio), ADAPT(SharedPCInput),
    ADAPT(HDMI_Quillet), ADAPT(HDMI_InputMode), ADAPT(TVModelId), ADAPT(NetworkType), ADAPT(TVAutoPower),
    ADAPT(AutoStandby),
};

#undef ADAPT
#undef BIND

// Searches Bindings, then ProductBindings, and fetches the device once a row matches.
// PreferViewMode, for example, has no row in the first table and is found in the second, with
// SetPreferredSize as its setter. A property in neither table yields an empty reference.
XRef Bind(Property property) {
  for (const Binding& binding : Bindings)
    if (binding.property == property) return binding.bind(Device());
  for (const Binding& binding : ProductBindings)
    if (binding.property == property) return binding.bind(Device());
  return XRef();
}

// The maximum comes before the minimum, both here and in the device's method; the three references
// share one type, so a swap would compile unnoticed.
int32_t AdjustBarRange(int32_t optionId, XRef max, XRef min, XRef step) {
  return Device()->GetAdjustBarRange(optionId, max, min, step);
}

::Wrapper::Wrapper* DeviceOfOptions() { return Device(); }

}  // namespace

// The initialisers go by position and must follow the member order of DeviceLink. Only addresses
// are stored, so the device is not touched until one of the functions is called. The modules
// receive a pointer to this object, hence its static storage.
const ::OptionDatabase::DeviceLink OptionDatabaseClass::ProductDevice = {&Bind, &AdjustBarRange, &DeviceOfOptions};

// The modules are members, built after the base class and before the body runs, so the table below
// can refer to finished objects.
OptionDatabaseClass::OptionDatabaseClass(XObject* link, XHandle argument)
    : ::OptionDatabase::OptionDatabaseClass(link, argument, &ProductDevice), CustomPicture1(this, 0, &ProductDevice),
      CustomAudio(this, 0, &ProductDevice), ApplicationSetup(this, 0, &ProductDevice),
      Preferences1(this, 0, &ProductDevice), Preferences2(this, 0, &ProductDevice),
      MediaPlayer(this, 0, &ProductDevice), CustomPicture2(this, 0, &ProductDevice) {
  // The mask drops the 0x80 of the module number: 0x81 gives entry 1 and 0x87 gives entry 7. A
  // module 0x88 would give 8, past the end of the table, so ProductModuleCount has to grow before
  // such a module is added.
  ProductModules[CustomPictureModule1::Number & 0x7F] = &CustomPicture1;
  ProductModules[CustomAudioModule::Number & 0x7F] = &CustomAudio;
  ProductModules[ApplicationSetupModule::Number & 0x7F] = &ApplicationSetup;
  ProductModules[PreferencesModule1::Number & 0x7F] = &Preferences1;
  ProductModules[PreferencesModule2::Number & 0x7F] = &Preferences2;
  ProductModules[MediaPlayerModule::Number & 0x7F] = &MediaPlayer;
  ProductModules[CustomPictureModule2::Number & 0x7F] = &CustomPicture2;
}

::OptionDatabase::OptionDataClass* OptionDatabaseClass::GetOptionData(int32_t id) {
  // An id the base knows is settled here, even if a product row had the same id.
  if (auto* option = ::OptionDatabase::OptionDatabaseClass::GetOptionData(id)) return option;
  // Product ids have the top bit set and are negative as int32_t. Without this test an unanswered
  // id of module 1 would be masked to entry 1 below and reach the rows of module 0x81.
  if (id >= 0) return nullptr;
  // Module numbers from 0x88 up would index past the table.
  uint32_t entry = ::OptionDatabase::ModuleOf(id) & 0x7F;
  // The range test has to stand first because the second test reads the array. Module 0x80 gives
  // entry 0, which is empty, and 0x88 gives 8, which is out of range; both end in null.
  if (entry >= ProductModuleCount || !ProductModules[entry]) return nullptr;
  return ProductModules[entry]->GetOptionData(::OptionDatabase::IndexOf(id));
}

const char* OptionIdName(int32_t id) {
  switch (id) {
// Makes one case per id of the list and returns the name without its OPTION_TYPE_ prefix. Two
// names with the same number would be duplicate cases and fail to compile. An id outside the list
// gets a string as well, not null.
#define SKINBIN_OPTION_ID_NAME(name, module, position) \
  case OPTION_TYPE_##name: return #name;
    SKINBIN_OPTION_IDS(SKINBIN_OPTION_ID_NAME)
#undef SKINBIN_OPTION_ID_NAME
    default: return "";
  }
}

CaptionColorProperties::CaptionColorProperties(XObject* link, XHandle argument) : XObject(link, argument) {}

// The four pairs work alike: reading turns the device's colour into a number with ArgbOf, writing
// turns the number back with ColorOf. Nothing is stored here, so a read shows the device's present
// colour.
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

::OptionDatabase::OptionDataClass* OptionOf(int32_t id) {
  auto* database = Ew::GetAutoObject<OptionDatabaseClass>(MainApp::OptionDB);
  // Null means either that there is no database object or that the id has no record; callers
  // cannot tell the two apart and must test the result.
  return database ? database->GetOptionData(id) : nullptr;
}

}  // namespace SkinBin
