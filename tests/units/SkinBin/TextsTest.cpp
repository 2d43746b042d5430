/*
 * Checks the wrapper's text functions against tables of codes and expected strings: ratings,
 * channel numbers, picture formats, failure reasons and source names. Most are static and need no
 * setup; the VGA timing and source name functions are called on a storeless wrapper. The current
 * language is the one piece of shared state a test here changes, and it is put back afterwards.
 */
#include <gtest/gtest.h>

#include <utility>

#include "SkinBinFixture.h"

namespace {

using namespace SkinBinTests;
using SkinBin::Wrapper;

class TextsTest : public SkinBinTest {};

TEST_F(TextsTest, UsRatingIndexAndName) {
  struct Case {
    // Unsigned, because 0x80000000 does not fit a signed 32-bit value; the cast at the call hands
    // over the same bits as a negative number.
    uint32_t word;
    int32_t index;
    const char* name;
  };
  // Low values are movie ratings, 0x100 and 0x210 the children's TV ratings, and the top hex digit
  // the other TV ratings. The content digit below it is ignored for some ratings, so 0x41000000 is
  // still TV-14, but 0x11000000 has no index. Index -1 must yield an empty name.
  const Case cases[] = {
      {1, 13, "N/A"},          {2, 7, "G"},         {4, 9, "PG-13"},     {8, 14, "NR"},
      {0x100, 1, "TV-Y"},      {0x210, 2, "TV-Y7"}, {0x10000000, 0, "None"},
      {0x11000000, -1, ""},    {0x70000000, 6, "TV-MA"}, {0x51000000, 6, "TV-MA"},
      {0x41000000, 5, "TV-14"}, {0x30000000, 4, "TV-PG"}, {0x20000000, 3, "TV-G"}, {0x80000000u, -1, ""},
  };
  for (const Case& c : cases) {
    int32_t index = Wrapper::GetUsRatingIndex(static_cast<int32_t>(c.word));
    EXPECT_EQ(c.index, index) << std::hex << c.word;
    EXPECT_EQ(c.name, A(Wrapper::GetUsRatingName(index))) << std::hex << c.word;
  }
  EXPECT_EQ("", A(Wrapper::GetUsRatingName(15)));
}

TEST_F(TextsTest, UsRatingTextsAndDescriptors) {
  struct Case {
    uint32_t word;
    const char* text;
  };
  // The hex digits after the top one stand for D, L, S and V in that order: 0x31101000 is 3 for
  // PG, then D, L, no S, and V. Letters a rating may not carry empty the whole text, so 0x51000000
  // gives nothing here although GetUsRatingIndex still calls it TV-MA.
  const Case cases[] = {
      {4, "PG_13"},           {0x210, "TV_Y7_FV"},      {0x10000000, "TV_None"},  {0x20000000, "TV_G"},
      {0x30000000, "TV_PG"},  {0x31101000, "TV_PG_DLV"}, {0x50011000, "TV_MA_SV"}, {0x41111000, "TV_14_DLSV"},
      {0x51000000, ""},       {0x20001000, ""},         {9, ""},                  {0x60000000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, A(Wrapper::GetUsRatingText(static_cast<int32_t>(c.word)))) << std::hex << c.word;

  EXPECT_EQ(1, Wrapper::GetUsTVContent(0x31000000, S("D")));
  EXPECT_EQ(0, Wrapper::GetUsTVContent(0x31000000, S("L")));
  EXPECT_EQ(1, Wrapper::GetUsTVContent(0x30001000, S("V")));
  // FV is the 0x10 bit beside 0x200, outside the D, L, S, V digits. An unknown letter such as X
  // answers 0 even when all four of those are set.
  EXPECT_EQ(0, Wrapper::GetUsTVContent(0x200, S("FV")));
  EXPECT_EQ(1, Wrapper::GetUsTVContent(0x210, S("FV")));
  EXPECT_EQ(0, Wrapper::GetUsTVContent(0x31111000, S("X")));
}

TEST_F(TextsTest, CanadianRatings) {
  EXPECT_EQ(11, Wrapper::GetCanRatingIndex(1));
  EXPECT_EQ(12, Wrapper::GetCanRatingIndex(16));
  // English codes run from 1 to 7 and French ones are multiples of 16, so 96 is the last French
  // rating. Code 8 belongs to neither list and gets -1.
  EXPECT_EQ(10, Wrapper::GetCanRatingIndex(96));
  EXPECT_EQ(-1, Wrapper::GetCanRatingIndex(8));
  EXPECT_EQ("English_C8PLUS", A(Wrapper::GetCanRatingText(3)));
  EXPECT_EQ("16 ans+", A(Wrapper::GetCanRatingText(80)));
  // 81 is 80 + 1, a French and an English code added together. It must give no text, not one of
  // the two.
  EXPECT_EQ("", A(Wrapper::GetCanRatingText(81)));
  // Every code's index names its rating; an index outside the list names none.
  const std::pair<int32_t, const char*> names[] = {{2, "C"},      {3, "C8+"},     {4, "G"},        {5, "PG"},
                                                   {6, "14+"},    {7, "18+"},     {32, "G"},       {48, "8 ans+"},
                                                   {64, "13 ans+"}, {80, "16 ans+"}, {96, "18 ans+"}, {1, "E"},
                                                   {16, "E"}};
  // The index is the link between code and name. G and E each appear twice, once per language, so
  // different codes may lead to the same name.
  for (const auto& [code, name] : names)
    EXPECT_EQ(name, A(Wrapper::GetCanRatingName(Wrapper::GetCanRatingIndex(code)))) << "code " << code;
  EXPECT_EQ("", A(Wrapper::GetCanRatingName(-1)));
  EXPECT_EQ("", A(Wrapper::GetCanRatingName(13)));
}

// The one rating line every screen prints: TV rating with its content
// letters, movie rating, Canadian rating.
TEST_F(TextsTest, RatingTextOfUsCanadianMovieAndMixedRatings) {
  struct Case {
    uint32_t us;
    int32_t canadian;
    const char* text;
  };
  // Parts are joined by a space in the order TV, movie, Canadian. Traced for 0x30001004 with 64:
  // the 3 gives TV-PG, 0x1000 adds -V, the low 4 gives PG-13 and 64 gives "13 ans+". A TV rating
  // of "None" gives way as soon as another part follows.
  const Case cases[] = {
      {0, 0, ""},
      {0x20000000, 0, "TV-G"},
      {0x30000000, 0, "TV-PG"},
      {0x31101000, 0, "TV-PG-D-L-V"},
      {0x41111000, 0, "TV-14-D-L-S-V"},
      {0x50011000, 0, "TV-MA-S-V"},
      {0x100, 0, "TV-Y"},
      {0x210, 0, "TV-Y7-FV"},
      {0x200, 0, "TV-Y7"},
      // Movie ratings alone, with a TV rating, and after "None".
      {4, 0, "PG-13"},
      {8, 0, "NR"},
      {1, 0, "N/A"},
      {0x40000005, 0, "TV-14 R"},
      {0x10000000, 0, "None"},
      {0x10000003, 0, "PG"},
      // Canadian ratings, English and French, alone and after the others.
      {0, 2, "C"},
      {0, 3, "C8+"},
      {0, 6, "14+"},
      {0, 48, "8 ans+"},
      {0, 96, "18 ans+"},
      {0x20000000, 7, "TV-G 18+"},
      {0x30001004, 64, "TV-PG-V PG-13 13 ans+"},
      {0x10000000, 5, "PG"},
      // Exempt and unknown Canadian codes add nothing.
      {0x20000000, 1, "TV-G"},
      {0, 16, ""},
      {0, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.us << " " << std::dec << c.canadian);
    EXPECT_EQ(c.text, A(Wrapper::GetRatingText(static_cast<int32_t>(c.us), c.canadian)));
  }
  // "None" is the current language's.
  EwSetLanguage(1);
  EXPECT_EQ("Aucun", A(Wrapper::GetRatingText(0x10000000, 0)));
  EXPECT_EQ("G", A(Wrapper::GetRatingText(0x10000000, 32))) << "a following rating replaces it";
  // The language belongs to the runtime, not to this test; left at 1, it would change the texts
  // that later tests expect.
  EwSetLanguage(0);
}

TEST_F(TextsTest, ChannelNumbers) {
  struct Case {
    bool digital;
    int32_t major, minor;
    const char* text;
  };
  // A digital channel prints its minor number even when it is 0, an analog one only when it is
  // not. A negative minor is left out in both cases, and a negative major replaces the whole text
  // with dashes.
  const Case cases[] = {{true, 7, 0, "7-0"}, {false, 7, 0, "7"},   {false, 7, 3, "7-3"},
                        {true, 7, -1, "7"},  {true, -2, 5, "---"}, {false, 0, 0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, A(Wrapper::GetChannelNumberStr(c.digital, c.major, c.minor)));
}

TEST_F(TextsTest, ResolutionsAndVgaTimings) {
  struct Case {
    int32_t lines, scan;
    const char* text;
  };
  // Line counts are matched with some tolerance, so 1088 counts as 1080, while 650 and 1100 fit no
  // format. Scan type 2 gives p and the others i, except that 720 lines read as p even with scan
  // type 1.
  const Case cases[] = {{1088, 2, "1080p"}, {1080, 1, "1080i"}, {720, 1, "720p"}, {480, 2, "480p"},
                        {576, 0, "576i"},   {650, 2, ""},       {1100, 2, ""}};
  auto* video = Ew::New<Structures::VideoContentInfo>();
  for (const Case& c : cases) {
    video->Lines = c.lines;
    video->ScanType = c.scan;
    EXPECT_EQ(c.text, A(Wrapper::GetResolutionString(video))) << c.lines;
  }
  EXPECT_EQ("", A(Wrapper::GetResolutionString(nullptr)));

  Wrapper* wrapper = NewWrapper(false);
  video->Width = 1024;
  video->Lines = 768;
  // Code 9 stands for 60 Hz. It is set before the first check so that the missing PC timing alone
  // explains the empty result.
  video->FrameRate = 9;
  EXPECT_EQ("", A(wrapper->GetVGAInfo(video))) << "no PC timing";
  video->PCTiming = 1;
  EXPECT_EQ("1024x768/60Hz", A(wrapper->GetVGAInfo(video)));
  video->FrameRate = 15;
  EXPECT_EQ("1024x768/0Hz", A(wrapper->GetVGAInfo(video))) << "a code past the table reads as unknown";
  video->FrameRate = -1;
  EXPECT_EQ("1024x768/0Hz", A(wrapper->GetVGAInfo(video)));
}

TEST_F(TextsTest, FailReasonsAndSourceNames) {
  EXPECT_EQ("No Signal", A(Wrapper::GetFailReasonString(17)));
  // The comparison is exact, so the two spaces after "cable" are part of the expected text.
  EXPECT_EQ("No broadcast signals could be found. Please ensure your cable  is connected correctly.",
            A(Wrapper::GetFailReasonString(7)));
  EXPECT_EQ("This program exceeds the rating limit you set.\nPress 'MUTE' to enter PIN.",
            A(Wrapper::GetFailReasonString(20)));
  EXPECT_EQ("Input Lock", A(Wrapper::GetFailReasonString(23)));
  EXPECT_EQ("", A(Wrapper::GetFailReasonString(16)));

  Wrapper* wrapper = NewWrapper(false);
  EXPECT_EQ("Tuner 1", A(wrapper->GetSourceName(0)));
  EXPECT_EQ("Nerith HD2", A(wrapper->GetSourceName(13)));
  EXPECT_EQ("Tuner 2", A(wrapper->GetSourceName(29)));
  // 25 lies between named ids, 30 just past the last one tested and -1 below the range; all three
  // must fall back to the same name.
  for (int32_t id : {25, 30, -1}) EXPECT_EQ("Unknown", A(wrapper->GetSourceName(id))) << id;
  EXPECT_EQ(22, Wrapper::GetExtSourceId());
}

}  // namespace
