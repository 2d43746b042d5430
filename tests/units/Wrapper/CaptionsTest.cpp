// Captions over the simulated set: service switching around the render
// state, fallbacks, the digital properties and their reset, the sample text.
#include "platform/xpm_caption.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Reads a caption property straight from the middleware, past the wrapper's own fields, so a test
// can tell what was really stored. A failed read marks the test as failed and yields 0, but lets
// it run on.
int Property(int number) {
  int value = 0;
  EXPECT_EQ(0, XPM_GetAdvancedCaptionProperty(number, &value));
  return value;
}

// The setter saves the render state, hides the captions, selects the service and then restores the
// state, and the log must show that order. The properties count from 0 and the middleware from 1,
// so basic mode 0 selects service 1 and advanced mode 3 selects service 4.
TEST_F(WrapperTest, SwitchingACaptionServiceHidesCaptionsOnlyMeanwhile) {
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 1));
  // Turning the captions on above is logged too and would otherwise head the expected list.
  XPMSIM_ClearCalls();
  wrapper->OnSetBasicCCMode(0);
  EXPECT_EQ((std::vector<std::string>{"XPM_GetCaptionRenderState(0) = 0 -> 1", "XPM_SetCaptionRenderState(0, 0) = 0",
                                      "XPM_SetPreferredBasicCaptionService(1) = 0",
                                      "XPM_SetCaptionRenderState(0, 1) = 0"}),
            Calls());
  EXPECT_EQ(1, wrapper->GetCCState());
  wrapper->OnSetAdvancedCCMode(3);
  int service = 0;
  ASSERT_EQ(0, XPM_GetPreferredAdvancedCaptionService(&service));
  EXPECT_EQ(4, service);
  EXPECT_EQ(3, wrapper->OnGetAdvancedCCMode());
  // Choosing an advanced service leaves the basic choice alone.
  EXPECT_EQ(0, wrapper->OnGetBasicCCMode());
  EXPECT_EQ(1, wrapper->GetCCState());
}

// The fallbacks differ from getter to getter: 2 for the basic service, 0 for the advanced one, 1
// for the decode mode and 1 for the font size.
TEST_F(WrapperTest, CaptionGettersFallBackWhenTheMiddlewareFails) {
  XPMSIM_FailCall("XPM_GetPreferredBasicCaptionService", 2);
  XPMSIM_FailCall("XPM_GetPreferredAdvancedCaptionService", 2);
  XPMSIM_FailCall("XPM_GetCaptionDecodeMode", 2);
  XPMSIM_FailCall("XPM_GetAdvancedCaptionProperty", 2);
  EXPECT_EQ(2, wrapper->GetPreferBasicCaptionService());
  EXPECT_EQ(0, wrapper->GetPreferAdvanceCaptionService());
  EXPECT_EQ(1, wrapper->GetCaptionDecodeMode());
  EXPECT_EQ(1, wrapper->OnGetCC708_FontSize());
  // A failed read saves "off", so the state restored is off as well.
  XPMSIM_FailCall("XPM_GetCaptionRenderState", 2);
  wrapper->BackupCCState();
  EXPECT_EQ(0, wrapper->SavedCCState);
}

// Alpha goes into the top byte, followed by red, green and blue: 0x11, 0x22, 0x33 with alpha 0x80
// becomes 0x80112233. The four bytes all differ, so a swapped pair would show.
TEST_F(WrapperTest, DigitalCaptionColoursTravelAsArgb) {
  XColor colour{0x11, 0x22, 0x33, 0x80};
  wrapper->OnSetCC708_FontColor(colour);
  EXPECT_EQ(static_cast<int>(0x80112233u), Property(7));
  XColor back = wrapper->OnGetCC708_FontColor();
  EXPECT_EQ(colour, back);
  wrapper->OnSetCC708_EdgeType(2);
  EXPECT_EQ(2, wrapper->OnGetCC708_EdgeType());
}

// The font size is changed before locking, so a reset that slipped through would be visible in the
// wrapper's field, in the middleware's property 3 and in the call log.
TEST_F(WrapperTest, AdvancedPropertyResetUnderTheOsdLockChangesNothing) {
  wrapper->OnSetCC708_FontSize(1);
  wrapper->SetOSDLock(true);
  XPMSIM_ClearCalls();
  EXPECT_NE(0, wrapper->ResetAdvanceCaptionProperty());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(1, wrapper->CC708_FontSize);
  EXPECT_EQ(0, wrapper->CC708_WinJustification);
  EXPECT_EQ(1, Property(3));
}

TEST_F(WrapperTest, CaptionResetMatchesTheGoldenLog) {
  wrapper->OnSetCC708_FontSize(1);
  wrapper->OnSetCC708_WinColor(XColor{1, 2, 3, 4});
  // One failing step must not stop the reset: the loop below still expects a reset value in each
  // of the 11 properties.
  XPMSIM_FailCall("XPM_SetPreferredBasicCaptionService", 6);
  XPMSIM_ClearCalls();
  wrapper->ResetClosedCaption();
  ExpectGolden("caption_reset", Calls());
  const int reset_values[11] = {4, static_cast<int>(0xFF000000u), 4, 3, 7, static_cast<int>(0xFF000000u), 6,
                                static_cast<int>(0xFF000000u), 4, static_cast<int>(0xFF000000u), 4};
  for (int number = 0; number < 11; ++number) EXPECT_EQ(reset_values[number], Property(number)) << number;
  // The wrapper's own fields must follow the reset as well, here from size 1 to 3 and from the
  // window colour set above to opaque black.
  EXPECT_EQ(3, wrapper->CC708_FontSize);
  EXPECT_EQ((XColor{0, 0, 0, 0xFF}), wrapper->CC708_WinColor);
}

// The sample buffer holds 16 characters and still ends in a terminator.
TEST_F(WrapperTest, SampleTextIsCutToSixteenCharactersAndTerminated) {
  // The texts have 20, 16 and 6 characters: one over the limit, one exactly at it, where a missing
  // terminator would show, and one below.
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"}, {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"}, {"Sample", "Sample"}};
  for (const auto& [text, shown] : cases) {
    XPMSIM_ClearCalls();
    ASSERT_EQ(0, wrapper->ShowSampleCCText(true, EwNewStringAnsi(text), 350, 50));
    int on = 0, x = 0, y = 0;
    char seen[64] = {};
    XPMSIM_GetSampleCaption(&on, seen, sizeof seen, &x, &y);
    EXPECT_STREQ(shown, seen);
    EXPECT_EQ((std::vector<std::string>{"XPM_ShowAdvancedSampleCaptionText(1, \"" + std::string(shown) + "\", " +
                                        std::to_string(std::strlen(shown)) + ", 350, 50)"}),
              CallsOf("XPM_ShowAdvancedSampleCaptionText"));
    EXPECT_EQ(1, on);
  }
  // Switching the sample off needs no text, so null is accepted here.
  ASSERT_EQ(0, wrapper->ShowSampleCCText(false, nullptr, 350, 50));
  int on = 1;
  XPMSIM_GetSampleCaption(&on, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(0, on);
}

// The start channel carries CC1, CC3 and digital services 1 and 2.
TEST_F(WrapperTest, CaptionServiceDescriptionsCountServicesFromZero) {
  // Digital index 1 means service 2, logged as the pair {1, 2}: the digital flag, then the service
  // counted from 1. Analog index 2 likewise means CC3, while index 1 means CC2 and gives null.
  Structures::CaptionServiceInfo* info = wrapper->GetCaptionServiceInfo(true, 1);
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(u"spa", std::u16string(info->Language));
  EXPECT_EQ(0, info->ServiceFlag2);  // byte 12
  EXPECT_EQ(0, info->ServiceFlag1);  // byte 16
  EXPECT_EQ(std::vector<std::string>{"XPM_GetCaptionServiceInfo(0, {1, 2})"}, CallsOf("XPM_GetCaptionServiceInfo"));
  info = wrapper->GetCaptionServiceInfo(false, 2);
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(u"eng", std::u16string(info->Language));
  EXPECT_EQ(nullptr, wrapper->GetCaptionServiceInfo(false, 1)) << "CC2 is not carried";
  EXPECT_EQ(nullptr, wrapper->GetCaptionServiceInfo(true, 3)) << "nor digital service 4";
  EXPECT_EQ(nullptr, wrapper->GetCaptionServiceInfo(false, 8));
}

}  // namespace
