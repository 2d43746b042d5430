// The texts the media browser writes from numbers: a row's duration, the
// focused file's size and the folder line.
#include <gtest/gtest.h>

#include <string>

#include "runtime/ewresource.h"
#include "tests/support/xstring.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/MediaContentList.h"

namespace {

TEST(MediaRowDuration, ShowsHoursMinutesAndSecondsWithTheHoursBelowAHundred) {
  struct Case {
    int32_t seconds;
    const char* shown;  // null: no text
  } cases[] = {
      {0, "00:00:00"},          {3725, "01:02:05"},         {359999, "99:59:59"},
      {360005, "00:00:05"},     {-1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    XString text = ListForm::MediaContentListItem::FormatDuration(c.seconds);
    if (!c.shown) {
      EXPECT_EQ(nullptr, text);
    } else {
      EXPECT_EQ(c.shown, TestSupport::A(text));
    }
  }
}

TEST(MediaFileSize, GroupsTheAmountAndNamesTheUnitOfThePackedSize) {
  constexpr uint32_t kKb = 1u << 30, kMb = 2u << 30, kFailed = 3u << 30;
  struct Case {
    uint32_t packed;
    const char* shown;
  } cases[] = {
      {999, "File Size: 999Byte"},
      {1000, "File Size: 1,000Byte"},
      {1245 | kKb, "File Size: 1,245KB"},
      {1234567 | kMb, "File Size: 1,234,567MB"},
      {0x3FFFFFFF | kKb, "File Size: 1,073,741,823KB"},
      // A failed query names no size at all, not the last file's unit.
      {12 | kFailed, "File Size: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(c.shown, TestSupport::A(MediaPlayer::FileSizeString(static_cast<int32_t>(c.packed))));
  }
}

// Every screen of a language writes a size with this one label, unit and
// number form: the grid, the players' banners and the recordings' playback.
TEST(MediaFileSize, EachLanguageHasOneLabelAndItsOwnUnits) {
  constexpr uint32_t kKb = 1u << 30, kMb = 2u << 30;
  struct Case {
    XLangId language;
    uint32_t packed;
    const char* shown;
  } cases[] = {
      {1, 89979, "Taille : 89,979 octets"},
      {1, 1245 | kKb, "Taille : 1,245 Ko"},
      {1, 12 | kMb, "Taille : 12 Mo"},
      {2, 89979, "Tamaño: 89,979 bytes"},
      {2, 1245 | kKb, "Tamaño: 1,245 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EwSetLanguage(c.language);
    EXPECT_EQ(c.shown, TestSupport::Utf8(MediaPlayer::FileSizeString(static_cast<int32_t>(c.packed))));
  }
  EwSetLanguage(0);
}

TEST(MediaFolderLine, ShowsOneSlashPerLevelAndTheLastPartOfTheTitle) {
  struct Case {
    int32_t depth;
    const char* title;
    const char* shown;
  } cases[] = {
      {1, "Movies", "/Movies"},
      {2, "Rock", "//Rock"},
      {3, "Music/Live/Rock", "///Rock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.shown, TestSupport::A(MediaPlayer::FolderLine(c.depth, EwNewStringAnsi(c.title))));
  }
}

}  // namespace
