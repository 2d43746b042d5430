/*
 * Checks the picture settings reached through numbered properties: which records are accepted,
 * which input and preset a value belongs to, and how announcing a preset changes the main window.
 * Both fixtures start from the lineup loaded without a path and from reset settings, so expected
 * values depend only on what the test itself wrote. Many checks write a value, move to another
 * preset or input, and read again to see whether the value stayed behind. Refused writes are
 * followed by reads that show the earlier state kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xpm.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform_fixture.h"

namespace {

class PictureProductTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
  }
  void TearDown() override {
    // Done here rather than at the end of the test, so that recording is switched off even when a
    // failed ASSERT leaves the test early.
    XPMSIM_SetCallRecording(0);
    SimulatedSet::TearDown();
  }
};

TEST_F(PictureProductTest, RecordsMustHaveTheirLengthAndValidWords) {
  // `words` is the length told to the call and matches the record's real size in each row, so a
  // wrong length is refused for the property's sake: 54 takes 8 words, 49 takes 3 and 55 takes 2.
  struct Case {
    const char* name;
    int property, words;
    std::vector<int32_t> record;
    bool accepted;
  } cases[] = {
      {"white balance", 54, 8, {0, 0, 1, 2, 3, -4, -5, -6}, true},
      {"white balance short", 54, 7, {0, 0, 1, 2, 3, -4, -5}, false},
      {"white balance long", 54, 9, {0, 0, 1, 2, 3, -4, -5, -6, 0}, false},
      {"white balance beyond a byte", 54, 8, {0, 0, 1, 2, 300, 0, 0, 0}, false},
      {"white balance of no preset", 54, 8, {9, 0, 0, 0, 0, 0, 0, 0}, false},
      {"curve level", 49, 3, {2, 9, 40}, true},
      {"curve past its last level", 49, 3, {2, 11, 40}, false},
      {"curve value above 100", 49, 3, {2, 1, 101}, false},
      {"curve with the white-balance length", 49, 8, {2, 1, 40, 0, 0, 0, 0, 0}, false},
      {"copy", 55, 2, {0, 0}, true},
      {"reset with a long record", 56, 8, {0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"plain property", 47, 1, {1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.accepted, XPM_SetExtOemPropertyRecord(c.property, c.record.data(), c.words) == 0);
  }
  EXPECT_NE(0, XPM_SetExtOemPropertyRecord(54, nullptr, 8));
  EXPECT_NE(0, XPM_GetExtOemPropertyRecord(54, nullptr, 8));

  // The first two words go in as the key and the call fills in the other six. They match the first
  // case, so the refused record with 300 in it changed nothing.
  int32_t balance[8] = {0, 0};
  ASSERT_EQ(0, XPM_GetExtOemPropertyRecord(54, balance, 8));
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, -4, -5, -6}), std::vector<int32_t>(balance + 2, balance + 8));
  // Level 9 of curve 2 was set to 40 by the accepted case; the -1 shows that the call really wrote
  // the answer.
  int32_t curve[3] = {2, 9, -1};
  ASSERT_EQ(0, XPM_GetExtOemPropertyRecord(49, curve, 3));
  EXPECT_EQ(40, curve[2]);
  int32_t shortRecord[7] = {0, 0};
  EXPECT_NE(0, XPM_GetExtOemPropertyRecord(54, shortRecord, 7)) << "too short to take the answer";
}

TEST_F(PictureProductTest, SettingsBelongToTheMainWindowsInputAndPresetAndEveryWriteIsLogged) {
  XPMSIM_SetCallRecording(1);
  // Emptied after recording starts, so that call 0 in the log is the gamma write just below.
  XPMSIM_ClearCalls();
  ASSERT_EQ(0, XPM_SetGammaOffset(-7));
  // The preset goes in the upper 16 bits and the value in the lower: 3 * 65536 + 1 = 196609, the
  // number the log shows further down.
  ASSERT_EQ(0, XPM_SetExtOemProperty(94, (3 << 16) | 1));
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 3));
  int value = 99;
  ASSERT_EQ(0, XPM_GetGammaOffset(&value));
  EXPECT_EQ(0, value) << "another preset";
  // The variable works both ways: it carries the preset in its upper half into the call and comes
  // back holding only the value, 1.
  value = 3 << 16;
  ASSERT_EQ(0, XPM_GetExtOemProperty(94, &value));
  EXPECT_EQ(1, value) << "automatic brightness of preset 3, set before it was current";
  // Back on preset 0, where the -7 was written; it has to survive the stay on preset 3.
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 0));
  ASSERT_EQ(0, XPM_GetGammaOffset(&value));
  EXPECT_EQ(-7, value);
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  ASSERT_EQ(0, XPM_GetGammaOffset(&value));
  EXPECT_EQ(0, value) << "another input";
  EXPECT_NE(0, XPM_SetGammaOffset(16));
  EXPECT_NE(0, XPM_SetExtOemProperty(94, (9 << 16) | 1)) << "no preset 9";

  char line[256];
  ASSERT_TRUE(XPMSIM_GetCall(0, line, sizeof line));
  EXPECT_EQ(std::string("XPM_SetGammaOffset(-7) = 0"), line);
  ASSERT_TRUE(XPMSIM_GetCall(1, line, sizeof line));
  EXPECT_EQ(std::string("XPM_SetExtOemProperty(94, 196609) = 0"), line);

  // A pattern takes the main window to the board's pattern source.
  ASSERT_EQ(0, XPM_SetExtOemPathProperty(0, 122, 9));
  int source = -1;
  ASSERT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
  EXPECT_EQ(27, source);
  ASSERT_EQ(0, XPM_GetExtOemPathProperty(0, 122, &value));
  EXPECT_EQ(9, value);
  EXPECT_NE(0, XPM_GetExtOemPathProperty(2, 122, &value));
}

}  // namespace

namespace {

// Adds nothing to its base; the separate name only groups the announcement tests in a suite of
// their own.
class PicturePresetAnnouncementTest : public PictureProductTest {};

TEST_F(PicturePresetAnnouncementTest, AReasonPutsItsPresetOnTheMainWindow) {
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 4));
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(1), 4));
  // The counter may not start at zero, so the test compares the difference.
  int before = XPMSIM_GetPictureNewPresetCount();
  struct Case {
    int reason;
    int status;
    int main_preset;
  };
  // The cases run in order on one window, so each expected preset builds on the one before. Reason
  // 0 is accepted but leaves preset 4, 1 and 8 become the preset, and the refused 9 and -56 leave
  // it at 8.
  const Case cases[] = {{0, 0, 4}, {1, 0, 1}, {8, 0, 8}, {9, XPM_ERR_INVALID_ARGUMENT, 8}, {-56, XPM_ERR_INVALID_ARGUMENT, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.status, XPM_New_Picture_Preset(c.reason));
    int preset = -1;
    ASSERT_EQ(0, XPM_GetVideoPreset(XPM_WINDOW(0), &preset));
    EXPECT_EQ(c.main_preset, preset);
    ASSERT_EQ(0, XPM_GetVideoPreset(XPM_WINDOW(1), &preset));
    EXPECT_EQ(4, preset) << "the sub window keeps its own";
  }
  // The three accepted reasons count, 0 among them though it changed no preset; the two refused
  // ones do not.
  EXPECT_EQ(before + 3, XPMSIM_GetPictureNewPresetCount());
}

}  // namespace
