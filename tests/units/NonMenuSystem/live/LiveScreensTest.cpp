// How the pop-ups of live television look (reference images over a plain
// picture) and that their texts fit in English, French and Spanish.
#include <functional>
#include <string>
#include <vector>

#include "live_fixture.h"
#include "tests/support/text_fit.h"
#include "units/NonMenuSystem/ChannelEntry.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/NonMenuSystem/VolumeBars.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Views/Shapes.h"

namespace LiveTests {
namespace {

// Reference images need the same conditions on each run, so the picture beneath and the volume are
// fixed here for every test.
class LiveScreensTest : public LiveTest {
 protected:
  // The base set-up runs first because it provides the root and the device used below.
  void SetUp() override {
    LiveTest::SetUp();
    // A mid-grey picture beneath the pop-ups, as the video would be.
    auto* picture = Ew::New<Views::Rectangle>();
    picture->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    picture->OnSetColor(XColor{70, 90, 110, 255});
    root->Add(picture, 0);
    // Sent to the back so that the pop-ups are drawn over the picture and not hidden by it.
    root->RestackBack(picture);
    // Part of the volume bar's reference image: volume up takes it to 36. Another value here would
    // need a new image.
    device->SetVolume(35);
  }
  void TearDown() override {
    // The language is global and a failed assertion can leave the test in the middle of its
    // language loop, so it is reset here and not at the end of that test.
    EwSetLanguage(0);
    LiveTest::TearDown();
  }
  ::testing::AssertionResult Looks(const char* name) {
    Cycle();
    Cycle();
    // The canvas is compared directly, so pending changes have to be drawn into it first.
    root->Update();
    return ViewsTest::MatchesReference(root->Canvas, name);
  }
  // Opens a form by its class, for screens the tests do not reach with a key. The value travels as
  // the state's parameter: the option list gets the option type it is to show, the amplifier bars
  // just 0.
  Primitives::KeyRoutingForm* OpenWith(XClass form, int32_t value) {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = value;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = form;
    state->Parameter = parameter;
    Primitives::KeyRoutingForm* opened = popups->ChangeState(state);
    Cycle();
    Cycle();
    return opened;
  }
};

TEST_F(LiveScreensTest, TheVolumeBar) {
  Press(Core::VolumeUp);
  EXPECT_TRUE(Looks("live_volume_bar"));
}

TEST_F(LiveScreensTest, TheMuteBar) {
  Press(Core::Mute);
  EXPECT_TRUE(Looks("live_mute_bar"));
}

// The clock does not run on by itself, so the typed 234 is pictured before any time-out could tune
// it.
TEST_F(LiveScreensTest, TheChannelEntry) {
  Press(Core::Key2);
  Key(Core::Key3);
  Key(Core::Key4);
  EXPECT_TRUE(Looks("live_channel_entry"));
}

TEST_F(LiveScreensTest, TheCaptionPopUp) {
  Press(Core::ClosedCaption);
  EXPECT_TRUE(Looks("live_caption_popup"));
}

TEST_F(LiveScreensTest, TheSleepPopUp) {
  Press(Core::Sleep);
  EXPECT_TRUE(Looks("live_sleep_popup"));
}

TEST_F(LiveScreensTest, EveryPopUpFitsItsTextsInEachLanguage) {
  using Opener = std::function<Primitives::KeyRoutingForm*()>;
  // The returned function runs long after this call, once per language, so the code and window id
  // are captured by value.
  auto byKey = [this](uint16_t code, int32_t winId) -> Opener {
    return [this, code, winId] {
      Press(code);
      Cycle();
      return widgets->FindForm(winId);
    };
  };
  auto byClass = [this](XClass form, int32_t value) -> Opener {
    return [this, form, value] { return OpenWith(form, value); };
  };
  // Several entries share a window id, such as the caption, audio and picture-mode pop-ups or the
  // two channel entries. The loop therefore closes each screen before opening the next; otherwise
  // the lookup could find the previous one.
  const std::vector<std::pair<std::string, Opener>> screens = {
      {"volume bar", byKey(Core::VolumeUp, WinIDs::WIN_ID_VolumeBar)},
      {"mute bar", byKey(Core::Mute, WinIDs::WIN_ID_MuteBar)},
      {"amplifier volume bar", byClass(&NonMenuSystem::AmplifierVolumeBar::EwClass, 0)},
      {"amplifier mute bar", byClass(&NonMenuSystem::AmplifierMuteBar::EwClass, 0)},
      {"channel entry", byKey(Core::Key7, WinIDs::WIN_ID_ChannelEntry)},
      {"channel entry surfing", byKey(Core::ChannelUp, WinIDs::WIN_ID_ChannelEntry)},
      {"caption pop-up", byKey(Core::ClosedCaption, WinIDs::WIN_ID_OptionDialogWithCaption)},
      {"audio pop-up", byKey(Core::Audio, WinIDs::WIN_ID_OptionDialogWithCaption)},
      {"picture-mode pop-up", byKey(Core::PictureMode, WinIDs::WIN_ID_OptionDialogWithCaption)},
      {"picture-size pop-up", byKey(Core::PictureSize, WinIDs::WIN_ID_PictureSizeDialog)},
      {"sleep pop-up", byKey(Core::Sleep, WinIDs::WIN_ID_SleepTimerDialog)},
      {"option list", byClass(&NonMenuSystem::OptionDialog::EwClass, SkinBin::OPTION_TYPE_SLEEP_TIMER)},
  };
  for (XLangId language : {0, 1, 2}) {
    // Set before the screens are opened, so that each builds its texts in this language.
    EwSetLanguage(language);
    for (const auto& [name, open] : screens) {
      SCOPED_TRACE(name + " in language " + std::to_string(language));
      Primitives::KeyRoutingForm* form = open();
      ASSERT_NE(form, nullptr);
      // Compared with an empty list rather than by its size, so that a failure names the texts
      // that are too long.
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(form), std::vector<std::string>{});
      popups->ClearAll(popups);
      widgets->CloseLayers(0x3FFF);
      Cycle();
    }
    // The sleep pop-up with time left has the longest caption.
    device->SetSleepTimer(120);
    Press(Core::Sleep);
    Primitives::KeyRoutingForm* sleep = widgets->FindForm(WinIDs::WIN_ID_SleepTimerDialog);
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(sleep), std::vector<std::string>{}) << "language " << language;
    // Without this, the sleep pop-up in the next language's round would open in its wide form, and
    // the narrow one would go unmeasured.
    device->SetSleepTimer(0);
    popups->ClearAll(popups);
    Cycle();
  }
}

}  // namespace
}  // namespace LiveTests
