// The channel banner on the simulated set: the Info key's two presses, the
// refresh period and the time-out on the manual clock, showing it once per
// acquisition, the rating and frame-rate texts, pictures and text fit.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/db_records.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "tests/support/set_root.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace PopupTests {
namespace {

using NonMenuSystem::BannerBasicInfo;
using NonMenuSystem::BannerHDMIInfo;
using NonMenuSystem::InfoBanner;

constexpr int32_t kTuner = 0;  // analog and digital channels of the aerial
constexpr int32_t kComposite = 5;
constexpr int32_t kHdmi = 15;  // a CEC player named "BluRay" behind it

class BannerTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    ASSERT_TRUE(scratch_.Make("tvset-banner"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetStatus();
    XPMSIM_ResetSettings();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
    device->HDMIInformationDisplay = 0;
    device->SeriesType = 1;
    Acquired(0);
  }
  void TearDown() override {
    EwSetLanguage(0);
    device->EventAgent = nullptr;
    device->ReturnPoint = nullptr;
    device->EPGProgramList = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
    scratch_.Remove();
  }
  // The main window's acquisition status the banner reads.
  void Acquired(int32_t reason) {
    auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    event->Reason = reason;
    events->InsertEvent(event);
  }
  void SourceAcquired(int32_t status) {
    auto* event = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
    event->Status = status;
    events->InsertEvent(event);
  }
  void Tune(int32_t major, int32_t minor) {
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), kTuner));
    ASSERT_EQ(0, XPM_SetChannel(0, major, minor));
    Acquired(0);
  }
  void Input(int32_t source) {
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), source));
    SourceAcquired(0x10);
  }
  InfoBanner* Banner() { return Open<InfoBanner>(WinIDs::WIN_ID_InfoBanner); }
  XObject* InfoKey() {
    XObject* handler = popups->HandleInfoKey(Ew::New<Core::KeyEvent>()->Initialize(Core::Info, true));
    Cycle();
    return handler;
  }
  // The forms the banner holds, as its mask.
  static int32_t Forms(InfoBanner* banner) {
    return (banner->BasicInfo ? 1 : 0) | (banner->EPGInfo ? 2 : 0) | (banner->MiscInfo ? 4 : 0) |
           (banner->HDMIInfo ? 8 : 0);
  }
  std::string Rating() {
    popups->ShowInfoBar(true, kTuner);
    Cycle();
    InfoBanner* banner = Banner();
    if (!banner || !banner->BasicInfo) return "<no banner>";
    if (!banner->BasicInfo->RatingText.Visible) return "<hidden>";
    return A(banner->BasicInfo->RatingText.String);
  }

  SkinBin::Wrapper* device = nullptr;
  SkinBin::EventAgent* events = nullptr;
  TestSupport::ScratchSetRoot scratch_;
};

// Info on an analog channel and on inputs: the first press shows the
// Info-key view, the second (which the open banner receives first) closes it;
// an acquisition in between starts the count again.
TEST_F(BannerTest, InfoKeyShowsTheInfoViewAndASecondPressCloses) {
  struct Case {
    const char* name;
    int32_t source;  // -1: the analog channel 3-0 of the tuner
    int32_t hdmiInformation;
    int32_t forms;  // after the first press
  };
  const Case cases[] = {{"analog channel", -1, 0, 1},
                        {"composite input", kComposite, 0, 1},
                        {"HDMI, information off", kHdmi, 0, 1},
                        {"HDMI, information on", kHdmi, 1, 1 | 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.source < 0) Tune(3, 0);
    else Input(c.source);
    device->HDMIInformationDisplay = c.hdmiInformation;
    int32_t source = c.source < 0 ? kTuner : c.source;

    EXPECT_EQ(InfoKey(), popups);
    InfoBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->InfoKeyPressed);
    EXPECT_EQ(banner->InfoKeyCount, 1);
    EXPECT_EQ(Forms(banner), c.forms);
    EXPECT_TRUE(InfoBanner::IsOpenedByInfoKey(widgets)) << "the event agent holds acquisitions back";

    EXPECT_EQ(Key(Core::Info), banner) << "the open banner takes the key first";
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_FALSE(InfoBanner::IsOpenedByInfoKey(widgets));

    InfoKey();
    banner = Banner();
    ASSERT_NE(banner, nullptr);
    popups->ShowInfoBar(true, source);
    Cycle();
    EXPECT_EQ(Banner(), banner) << "the open banner is reloaded";
    EXPECT_FALSE(banner->InfoKeyPressed);
    EXPECT_EQ(banner->InfoKeyCount, 0);
    EXPECT_EQ(Forms(banner), 1) << "an acquisition shows the basic form alone";
    Key(Core::Info);
    EXPECT_EQ(Banner(), banner) << "the count started again";
    EXPECT_EQ(banner->InfoKeyCount, 1);
    EXPECT_EQ(Forms(banner), c.forms);
    Key(Core::Info);
    EXPECT_EQ(Banner(), nullptr);
  }
}

// The banner leaves Info alone on a digital channel; until the mini guide
// exists the controller toggles the Info-key view, which adds the programme
// and keeps the banner a minute.
TEST_F(BannerTest, DigitalChannelInfoShowsTheProgrammeUntilTheSecondPress) {
  Tune(2, 1);
  popups->ShowInfoBar(true, kTuner);
  Cycle();
  InfoBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->OnGetIsEPGDisplayed());
  EXPECT_EQ(banner->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Info, true)), nullptr);

  InfoKey();
  banner = Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(Forms(banner), 1 | 2);
  EXPECT_TRUE(banner->BasicInfo->HasEPG);
  EXPECT_EQ(banner->OnGetTimeOutValue(), 60000);
  EXPECT_EQ(A(banner->EPGInfo->TitleText.String), "Football Preview") << "on from 08:00 on the set's clock";
  EXPECT_EQ(A(banner->EPGInfo->DescriptionText.String), "The day's games.");
  EXPECT_NE(A(banner->EPGInfo->TimeText.String).find("08:00AM - 10:00AM"), std::string::npos)
      << A(banner->EPGInfo->TimeText.String);
  Wait(59999);
  EXPECT_EQ(Banner(), banner);

  InfoKey();
  EXPECT_EQ(Banner(), nullptr);
}

// The basic form reloads after 2 s and then every 4 s; the banner closes
// alone 6 s after it opened and leaves other pop-ups open.
TEST_F(BannerTest, RefreshFollowsTheSignalOnItsPeriodAndTheTimeOutClosesTheBannerAlone) {
  Tune(2, 1);
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  popups->ShowInfoBar(true, kTuner);
  Cycle();
  InfoBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  BannerBasicInfo* basic = banner->BasicInfo;
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(basic->SignalIndicator.ImageNumber, 5) << "quality 82";

  ASSERT_EQ(0, XPMSIM_SetChannelSignal(2, 1, 10));
  Wait(1999);
  EXPECT_EQ(basic->SignalIndicator.ImageNumber, 5);
  Wait(1);
  EXPECT_EQ(basic->SignalIndicator.ImageNumber, 1);
  Wait(3999);
  EXPECT_EQ(Banner(), banner);
  Wait(1);
  EXPECT_EQ(Banner(), nullptr);
  EXPECT_NE(Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);

  // The Info-key view stays a minute: the period shows.
  InfoKey();
  banner = Banner();
  ASSERT_NE(banner, nullptr);
  basic = banner->BasicInfo;
  Wait(2000);
  ASSERT_EQ(0, XPMSIM_SetChannelSignal(2, 1, 100));
  Wait(3999);
  EXPECT_EQ(basic->SignalIndicator.ImageNumber, 1);
  Wait(1);
  EXPECT_EQ(basic->SignalIndicator.ImageNumber, 5);
}

// Not forced, the banner shows once per source and tuner channel; forced,
// always. Acquisitions force it, a first failure does not.
TEST_F(BannerTest, ShowInfoBarShowsOncePerAcquisitionUnlessForced) {
  popups->ShowInfoBar(false, -1);
  Cycle();
  EXPECT_EQ(Banner(), nullptr) << "no source before any acquisition";
  Tune(3, 0);
  popups->ShowInfoBar(false, kTuner);
  Cycle();
  InfoBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(popups->LastInfoSource, kTuner);
  EXPECT_EQ(popups->LastInfoChannel, 3 << 16);
  banner->Close();
  popups->ShowInfoBar(false, kTuner);
  Cycle();
  EXPECT_EQ(Banner(), nullptr) << "the same channel again";
  popups->ShowInfoBar(true, kTuner);
  Cycle();
  ASSERT_NE(Banner(), nullptr);
  Banner()->Close();

  Tune(2, 1);
  popups->ShowInfoBar(false, kTuner);
  Cycle();
  ASSERT_NE(Banner(), nullptr) << "another channel";
  Banner()->Close();

  // Without a source the banner shows unless nothing has been shown yet,
  // and nothing is recorded.
  popups->ShowInfoBar(false, -1);
  Cycle();
  ASSERT_NE(Banner(), nullptr);
  Banner()->Close();
  EXPECT_EQ(popups->LastInfoSource, kTuner);
  EXPECT_EQ(popups->LastInfoChannel, (2 << 16) | 1);

  // Acquisitions: a good one always shows it, the first pass of a failure
  // once per channel.
  auto acquisition = [](int32_t reason, int32_t count) {
    auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    event->Reason = reason;
    event->RetryCount = count;
    return event;
  };
  popups->HandleSignalEvent(acquisition(0, 1));
  Cycle();
  ASSERT_NE(Banner(), nullptr);
  Banner()->Close();
  popups->HandleSignalEvent(acquisition(1, 1));
  Cycle();
  EXPECT_EQ(Banner(), nullptr) << "already shown for 2-1";
  Tune(4, 1);
  popups->HandleSignalEvent(acquisition(1, 1));
  Cycle();
  EXPECT_NE(Banner(), nullptr);
}

// The memorize key records the channel or input and shows the banner.
TEST_F(BannerTest, MemorizeKeyRecordsTheReturnPointAndShowsTheBanner) {
  Tune(4, 1);
  auto* key = Ew::New<Core::KeyEvent>()->Initialize(Core::ChannelInfo, true);
  EXPECT_EQ(popups->HandleInfoKey(key), popups);
  Cycle();
  ASSERT_NE(device->ReturnPoint.get(), nullptr);
  EXPECT_EQ(device->ReturnPoint->Major, 4);
  EXPECT_EQ(device->ReturnPoint->Minor, 1);
  ASSERT_NE(Banner(), nullptr);
  EXPECT_FALSE(Banner()->InfoKeyPressed);
  EXPECT_EQ(popups->LastInfoSource, -1) << "nothing recorded for a memorized point";

  Input(kHdmi);
  popups->HandleInfoKey(Ew::New<Core::KeyEvent>()->Initialize(Core::ChannelInfo, true));
  Cycle();
  EXPECT_EQ(device->ReturnPoint->Major, -2);
  EXPECT_EQ(device->ReturnPoint->Minor, kHdmi);
}

// Rating texts of the basic form from the programme's US word, Canadian word
// and downloadable ratings.
TEST_F(BannerTest, RatingTextsOfUsCanadianAndDownloadableRatings) {
  Tune(2, 1);
  XPM_RatingDimension q1{}, blank{}, q3{};
  std::snprintf(q1.level_text1, sizeof q1.level_text1, "Q1");
  std::snprintf(q3.level_text1, sizeof q3.level_text1, "Q3");
  struct Case {
    int32_t us, canadian;
    bool withDownloadable;
    const char* text;
  };
  const Case cases[] = {
      {0x30000000, 0, false, "TV-PG"},
      {0x31010000, 0, false, "TV-PG-D-S"},
      {0x40101000, 0, false, "TV-14-L-V"},
      {0x210, 0, false, "TV-Y7-FV"},
      {0x30000003, 0, false, "TV-PG PG"},
      {0x10000005, 0, false, "R"},  // "None" gives way to the movie rating
      {0x10000000, 0, false, "None"},
      {0x30000000, 6, false, "TV-PG 14+"},
      {0, 3, false, "C8+"},
      {0, 48, false, "8 ans+"},
      {0, 96, false, "18 ans+"},
      {0, 1, false, ""},  // exempt: no name
      {0x10000000, 5, false, "PG"},
      {0x30000000, 0, true, "TV-PG Q1 Q3"},
      {0, 0, true, "Q1 Q3"},
      {0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.us) + " / " + std::to_string(c.canadian));
    XPM_RatingDimension entries[] = {q1, blank, q3};
    XPMSIM_SetChannelRating(c.us, c.canadian, c.withDownloadable ? entries : nullptr, c.withDownloadable ? 3 : 0);
    EXPECT_EQ(Rating(), c.text);
  }
  EwSetLanguage(1);
  XPMSIM_SetChannelRating(0x10000000, 0, nullptr, 0);
  EXPECT_EQ(Rating(), "Aucun");
  XPMSIM_SetChannelRating(0x10000002, 80, nullptr, 0);
  EXPECT_EQ(Rating(), "G 16 ans+");
}

Resources::Bitmap* Art(const XVariant<XResourceData>& resource) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&resource, &Resources::Bitmap::EwClass));
}

// The basic form's signal frame, audio icons and picture icons by their
// thresholds, the PC timings, the caption icon and the logo.
TEST_F(BannerTest, BasicFormIconsFollowSignalAudioAndPicture) {
  Tune(2, 1);
  auto basic = [&]() -> BannerBasicInfo* {
    popups->ShowInfoBar(true, device->GetCurrentSource(0));
    Cycle();
    return Banner() ? Banner()->BasicInfo.get() : nullptr;
  };
  for (const auto& [quality, frame] : std::vector<std::pair<int, int32_t>>{
           {0, 0}, {1, 1}, {19, 1}, {20, 2}, {80, 5}, {99, 5}, {100, 5}}) {
    ASSERT_EQ(0, XPMSIM_SetChannelSignal(2, 1, quality));
    ASSERT_NE(basic(), nullptr);
    EXPECT_EQ(basic()->SignalIndicator.ImageNumber, frame) << "quality " << quality;
  }

  struct Audio {
    int32_t format, mode;
    bool dolby, second;
    const XVariant<XResourceData>* icon;  // null: hidden
  };
  const Audio audio[] = {{3, 1, true, false, &Bitmaps::BannerMono},     {3, 2, true, false, &Bitmaps::BannerStereo},
                         {4, 3, false, true, &Bitmaps::BannerStereo},   {3, 4, true, true, &Bitmaps::BannerStereo},
                         {3, 6, true, false, &Bitmaps::BannerMultiAudio}, {3, 9, true, false, nullptr}};
  for (const Audio& a : audio) {
    SCOPED_TRACE("audio mode " + std::to_string(a.mode));
    ASSERT_EQ(0, XPMSIM_SetAudioFormat(0, a.format, a.mode));
    BannerBasicInfo* form = basic();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DolbyIcon.Visible, a.dolby);
    EXPECT_EQ(form->SecondAudioIcon.Visible, a.second);
    EXPECT_EQ(form->AudioIcon.Visible, a.icon != nullptr);
    if (a.icon) {
      EXPECT_EQ(form->AudioIcon.Bitmap.get(), Art(*a.icon));
    }
  }

  struct Picture {
    int32_t source, width, lines, pcTiming, pcSignal;
    const XVariant<XResourceData>* sdhd;  // null: hidden
    const XVariant<XResourceData>* image;  // null: hidden, the timing text instead
  };
  constexpr int32_t kVga = 21;
  const Picture pictures[] = {
      {kTuner, 704, 600, 0, 0, &Bitmaps::BannerSD, &Bitmaps::Banner480},
      {kTuner, 1280, 601, 0, 0, &Bitmaps::BannerHD, &Bitmaps::Banner720},
      {kTuner, 1280, 800, 0, 0, &Bitmaps::BannerHD, &Bitmaps::Banner720},
      {kTuner, 1920, 801, 0, 0, &Bitmaps::BannerHD, &Bitmaps::Banner1080},
      {kHdmi, 640, 480, 0, 0, nullptr, &Bitmaps::BannerVGA},  // PC timing without the flag
      {kHdmi, 1280, 1024, 0, 1, nullptr, &Bitmaps::BannerSXGA},
      {kHdmi, 1280, 720, 0, 0, &Bitmaps::BannerHD, &Bitmaps::Banner720},
      {kVga, 1360, 768, 1, 1, nullptr, &Bitmaps::BannerWXGA},
      {kVga, 1920, 1200, 1, 1, nullptr, nullptr},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.lines) + " on " + std::to_string(p.source));
    if (p.source == kTuner) Tune(2, 1);
    else Input(p.source);
    const int32_t video[12] = {p.width, p.lines, 2, 0, 2, 0, 9, p.pcTiming, p.pcSignal, 0, 0, 4};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video));
    BannerBasicInfo* form = basic();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SDHDIcon.Visible, p.sdhd != nullptr);
    if (p.sdhd) {
      EXPECT_EQ(form->SDHDIcon.Bitmap.get(), Art(*p.sdhd));
    }
    EXPECT_EQ(form->ResolutionImage.Visible, p.image != nullptr);
    if (p.image) {
      EXPECT_EQ(form->ResolutionImage.Bitmap.get(), Art(*p.image));
    }
    EXPECT_EQ(form->PCTimingText.Visible, p.image == nullptr);
    if (!p.image) {
      EXPECT_EQ(A(form->PCTimingText.String), "1920x1200/60Hz");
    }
  }

  // Captions and the logo follow the channel on the next load.
  Tune(2, 1);
  ASSERT_EQ(0, device->SetChannelLogoIndex(2, 1, 1));
  BannerBasicInfo* form = basic();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->CaptionIcon.Visible);
  EXPECT_TRUE(form->ChannelLogo.Visible);
  EXPECT_EQ(form->ChannelLogo.Bitmap.get(), device->GetBigChannelLogo(0));
  EXPECT_EQ(form->ChannelNumber.Bounds.Point1.X, 54);
  Tune(2, 2);
  form->LoadSettings();
  EXPECT_FALSE(form->CaptionIcon.Visible) << "2-2 carries no captions";
  EXPECT_FALSE(form->ChannelLogo.Visible);
  EXPECT_EQ(form->ChannelNumber.Bounds.Point1.X, 10);

  // A failed acquisition leaves the channel and nothing of the signal.
  Acquired(1);
  form->LoadSettings();
  EXPECT_TRUE(form->ChannelNumber.Visible);
  EXPECT_EQ(A(form->ChannelNumber.String), "2-2");
  EXPECT_FALSE(form->SignalIndicator.Visible);
  EXPECT_FALSE(form->RatingText.Visible);
}

// The HDMI form's signal lines, and the real rate of every frame-rate code:
// 25 and 50 Hz sources and the NTSC-family rates included.
TEST_F(BannerTest, HdmiLinesAndEveryFrameRateCode) {
  const std::pair<int32_t, const char*> rates[] = {
      {0, "Other"},  {1, "23.98Hz"}, {2, "24Hz"},    {3, "25Hz"},  {4, "29.97Hz"}, {5, "30Hz"},
      {6, "50Hz"},   {7, "56Hz"},    {8, "59.94Hz"}, {9, "60Hz"},  {10, "67Hz"},   {11, "70Hz"},
      {12, "72Hz"},  {13, "75Hz"},   {14, "85Hz"},   {15, "Other"}, {-1, "Other"}};
  for (const auto& [code, text] : rates) EXPECT_EQ(A(BannerHDMIInfo::GetFrameRateString(code)), text) << code;

  Input(kHdmi);
  device->HDMIInformationDisplay = 1;
  const int32_t video[12] = {1920, 1080, 1, 0, 2, 0, 3, 0, 0, 0, 3, 5};
  ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video));
  InfoKey();
  InfoBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  BannerHDMIInfo* hdmi = banner->HDMIInfo;
  ASSERT_NE(hdmi, nullptr);
  std::vector<std::string> values;
  for (const Views::Text& value : hdmi->Values) values.push_back(A(value.String));
  EXPECT_EQ(values, (std::vector<std::string>{": 1920x1080", ": Interlace", ": 25Hz", ": 16:9", ": 30 bit", ": sRGB",
                                              ": RGB (Limited)", ": 4:4:4", ": "}));
  EXPECT_FALSE(hdmi->Labels[8].Visible) << "no 3D on this series";
  EXPECT_EQ(hdmi->Bounds, Core::MakeRect(45, 314, 385, 524));
  // The input takes the name of the player behind it.
  EXPECT_EQ(A(banner->BasicInfo->SourceText.String), "BluRay");
  EXPECT_TRUE(banner->BasicInfo->ResolutionImage.Visible);
}

// Pictures of the banner (basic and Info-key views) on an analog channel, a
// digital channel and an HDMI input; every form fits its texts in English,
// French and Spanish.
TEST_F(BannerTest, PicturesAndTextFit) {
  XPMSIM_SetChannelRating(0x31010003, 0, nullptr, 0);
  struct Case {
    const char* name;
    int32_t source;  // -1: a tuner channel
    int32_t major, minor;
    bool infoView;
  };
  const Case cases[] = {{"banner_analog", -1, 3, 0, false},
                        {"banner_digital_basic", -1, 2, 1, false},
                        {"banner_digital_detailed", -1, 2, 1, true},
                        {"banner_hdmi_detailed", kHdmi, 0, 0, true}};
  device->HDMIInformationDisplay = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.source < 0) Tune(c.major, c.minor);
    else Input(c.source);
    for (XLangId language : {0, 1, 2}) {
      SCOPED_TRACE("language " + std::to_string(language));
      EwSetLanguage(language);
      popups->ClearAll(nullptr);
      if (c.infoView) InfoKey();
      else popups->ShowInfoBar(true, c.source < 0 ? kTuner : c.source);
      Cycle();
      InfoBanner* banner = Banner();
      ASSERT_NE(banner, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(banner), std::vector<std::string>{});
      if (language == 0) {
        root->Update();
        EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, c.name));
      }
    }
    EwSetLanguage(0);
  }
  // The misc form, which no info type selects, with every item active.
  device->SeriesType = 2;
  device->ThreeDState.DisplayState = 3;
  device->ThreeDState.Mode = 3;
  device->PallixIndex = 1;
  device->RemainGameTime = 45;
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    popups->ShowInfoBar(true, kHdmi);
    Cycle();
    InfoBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    auto* misc = Ew::Cast<NonMenuSystem::BannerMiscInfo>(banner->CreateBannerForm(&NonMenuSystem::BannerMiscInfo::EwClass));
    ASSERT_NE(misc, nullptr);
    misc->LoadSettings();
    EXPECT_TRUE(misc->Visible);
    EXPECT_EQ(A(misc->GameTimeText.String), ": 45 min");
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(banner), std::vector<std::string>{});
    misc->Close();
  }
  device->PallixIndex = 0;
  device->RemainGameTime = 0;
  device->ThreeDState.DisplayState = 0;
}

}  // namespace
}  // namespace PopupTests
