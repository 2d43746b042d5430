// The playlist lists over the scripted library: the modes and the items they
// take, entries and the current entry by index, custom lists, and lists
// that shrink under their current entry.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/xstring.h"
#include "tests/units/Media/media_fixture.h"
#include "units/Media/Playlists.h"

namespace PlaylistTests {
namespace {

using platform::media::EntryKind;

class PlaylistTest : public MediaFixture::MediaLibraryTest {
 public:
  void SetUp() override {
    MediaLibraryTest::SetUp();
    // /usb/a: songs (12 songs and a folder "more" of 3 songs and a photo)
    source->add_medium(Usb("/usb/a"));
    source->set_folder("/usb/a", {Folder("/usb/a", "songs")});
    source->fill_folder("/usb/a/songs", 12, EntryKind::Music, "song");
    std::vector<platform::media::Entry> songs;
    // A throwaway source produces the same twelve entries, so that the folder "more" can be
    // appended and the songs and the sub-folder handed over as one listing.
    platform::media::ScriptedSource scratch;
    scratch.fill_folder("/usb/a/songs", 12, EntryKind::Music, "song");
    scratch.list("/usb/a/songs", songs);
    songs.push_back(Folder("/usb/a/songs", "more"));
    source->set_folder("/usb/a/songs", songs);
    // These three make the difference between the counts below: 12 for the folder alone, 15 with
    // its sub-folder.
    source->fill_folder("/usb/a/songs/more", 3, EntryKind::Music, "extra");
  }
  // Only the address is filled in; the other fields keep their defaults. The item is a music
  // container, which is what modes 3 and 5 ask for and mode 4 refuses.
  Media::ContainerDataItem* FolderItem(const char* uri) {
    auto* folder = Ew::New<Media::MusicContainerDataItem>();
    folder->Uri = EwNewStringAnsi(uri);
    return folder;
  }
  Media::MusicDataItem* FileItem(const char* uri) {
    auto* file = Ew::New<Media::MusicDataItem>();
    file->Uri = EwNewStringAnsi(uri);
    return file;
  }
};

TEST_F(PlaylistTest, EachModeTakesItsItemAndMakesItsList) {
  enum Given { None, AFolder, AFile };
  struct Case {
    uint16_t mode;
    Given given;
    // Rows that expect a panic leave type and count at 0, and those two are not compared.
    const char* panic;  // "" when the list is made
    uint16_t type;
    int32_t count;
  } cases[] = {
      {1, None, "", ListWidgets::DataSource::Dynamic, 0},
      {2, None, "", ListWidgets::DataSource::External, 15},  // every song of the media
      {3, AFolder, "", ListWidgets::DataSource::External, 15},  // the folder and its sub-folders
      {4, AFile, "", ListWidgets::DataSource::External, 1},
      {5, AFolder, "", ListWidgets::DataSource::External, 12},  // the folder alone
      {1, AFolder, "DataItem should be null", 0, 0},
      {2, AFile, "DataItem should be null", 0, 0},
      {3, AFile, "DataItem should be a container", 0, 0},
      {5, None, "DataItem should be a container", 0, 0},
      {4, AFolder, "DataItem should be a file", 0, 0},
      {4, None, "DataItem should be a file", 0, 0},
      {6, None, "Invalid playlist mode", 0, 0},
      {0, None, "Invalid playlist mode", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " item " << c.given);
    // Every row needs a new list, since the mode of a list can be set only once. Keep holds the
    // list until ReleaseAll.
    auto* list = Keep(Ew::New<Media::MusicPlaylistDataSource>());
    // The cast gives both arms of the conditional a common type; a container pointer and a file
    // pointer have none of their own.
    ListWidgets::DataItem* item = c.given == AFolder ? static_cast<ListWidgets::DataItem*>(FolderItem("/usb/a/songs"))
                                  : c.given == AFile ? FileItem("/usb/a/songs/song4")
                                                     : nullptr;
    // Lists of earlier rows are still held and their playlists still alive, so the row compares
    // with the count taken here and not with zero.
    int before = PSLSIM_PlaylistsAlive();
    // PanicText runs the call and returns the panic's message, or an empty text when there was
    // none.
    EXPECT_EQ(TestSupport::PanicText([&] { list->Initialize(c.mode, item, nullptr); }), c.panic);
    if (*c.panic) continue;
    EXPECT_EQ(list->Type, c.type);
    EXPECT_EQ(list->PlaylistMode, c.mode);
    EXPECT_EQ(list->OnGetCount(), c.count);
    EXPECT_EQ(PSLSIM_PlaylistsAlive(), before + 1) << "one library playlist";
  }
  // Letting go of the lists has to bring the library's count down to zero, including whatever the
  // rows that panicked left behind.
  ReleaseAll();
  EXPECT_EQ(PSLSIM_PlaylistsAlive(), 0) << "each list destroys its playlist";
}

TEST_F(PlaylistTest, AFolderPlaylistGivesEntriesAndTheCurrentOneByIndex) {
  auto* list = Keep(Ew::New<Media::MusicPlaylistDataSource>());
  // Folder mode counts the folder's own 12 songs and leaves out "more", so 11 is the last valid
  // index. Both 12 and -1 give null instead of a panic.
  list->Initialize(Media::MediaPlaylistDataSource::Folder, FolderItem("/usb/a/songs"), nullptr);
  EXPECT_EQ(list->OnGetCount(), 12);
  auto* last = Ew::Cast<Media::MusicDataItem>(list->GetItemAtAbsolute(11));
  // Stops the test here if the item is missing or of another class, since the next lines read
  // through the pointer.
  ASSERT_NE(last, nullptr);
  // The UID is the position in the list, counted from zero, and the scripted names count the same
  // way: index 11 is song11.
  EXPECT_EQ(last->UID, 11);
  EXPECT_EQ(TestSupport::A(last->Uri), "/usb/a/songs/song11");
  EXPECT_EQ(list->GetItemAtAbsolute(12), nullptr);
  EXPECT_EQ(list->GetItemAtAbsolute(-1), nullptr);

  list->OnSetCurrent(list->GetItemAtAbsolute(3));
  ListWidgets::DataItem* current = list->OnGetCurrent();
  // In this mode each call builds a new item for the current entry. Two answers therefore differ
  // as pointers and have to be compared with IsSameAsItem.
  ListWidgets::DataItem* again = list->OnGetCurrent();
  EXPECT_EQ(current->UID, 3);
  EXPECT_NE(current, again);
  EXPECT_TRUE(current->IsSameAsItem(again));
  // A newly fetched item also knows that it is the current one, so the selection does not hang on
  // the object that was passed to OnSetCurrent.
  EXPECT_TRUE(list->GetItemAtAbsolute(3)->IsSelected());
  EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(current)->Uri), "/usb/a/songs/song3");

  // Mode 2 is valid in itself; the panic comes from Initialize having set a mode already.
  EXPECT_EQ(TestSupport::PanicText([&] { list->OnSetPlaylistMode(2); }), "Can only set playlist mode once");
  EXPECT_EQ(TestSupport::PanicText([&] { list->Insert(FolderItem("/usb/a/songs/more"), nullptr, nullptr); }),
            "Cannot add container to list");
}

TEST_F(PlaylistTest, ACustomPlaylistIsBuiltEntryByEntry) {
  auto* list = Keep(Ew::New<Media::VideoPlaylistDataSource>());
  // Empties the call log, so that the counts below start with this list.
  PSLSIM_ClearCalls();
  list->OnSetPlaylistMode(Media::MediaPlaylistDataSource::Custom);
  EXPECT_EQ(Calls("PslMediaPlaylistCreate").size(), 1u);
  // Naming the mode that is already set neither panics nor makes a second library playlist, unlike
  // the change of mode in the test above.
  list->Initialize(Media::MediaPlaylistDataSource::Custom, nullptr, nullptr);
  EXPECT_EQ(Calls("PslMediaPlaylistCreate").size(), 1u) << "setting mode 1 already made it";
  EXPECT_EQ(list->Type, ListWidgets::DataSource::Dynamic);

  Media::MusicDataItem* first = FileItem("/usb/a/songs/song1");
  Media::MusicDataItem* second = FileItem("/usb/a/songs/song2");
  list->Insert(first, nullptr, nullptr);
  // The third argument is the entry to insert behind, so first is the head of the list and second
  // follows it.
  list->Insert(second, nullptr, first);
  EXPECT_EQ(list->OnGetCount(), 2);
  EXPECT_EQ(Calls("PslMediaPlaylistAdd").size(), 2u);
  list->OnSetCurrent(second);
  // A custom list holds the inserted objects themselves, so here the current item is the same
  // pointer, not a new item as in folder mode.
  EXPECT_EQ(list->OnGetCurrent(), second);
  // Taking out the head passes the removal on to the library, clears the item's group and drops
  // the current entry, even though the current one was second and stays in the list.
  list->Remove(first);
  EXPECT_EQ(Calls("PslMediaPlaylistRemove").size(), 1u);
  EXPECT_EQ(first->OnGetgroup(), nullptr);
  EXPECT_EQ(list->Current, nullptr) << "the head changed";
  EXPECT_EQ(list->OnGetCount(), 1);
  EXPECT_EQ(TestSupport::PanicText([&] { list->Insert(FolderItem("/usb/a/songs"), nullptr, second); }),
            "Cannot add container to list");
}

TEST_F(PlaylistTest, APlaylistThatShrinksUnderItsCurrentEntryEndsOnItsLast) {
  // The current entry is index 7 of ten. It stays when 8 photos are left, since 7 is then the last
  // index; with 7 left it falls to 6, with 3 left to 2, and with none there is no current entry.
  struct Case {
    int shrinkTo;
    int currentAfter;  // -1: no current entry
  } cases[] = {{3, 2}, {8, 7}, {7, 6}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shrunk to " << c.shrinkTo);
    // Brings the folder back to ten photos, undoing the shrinking done by the row before.
    source->fill_folder("/usb/a/photos", 10, EntryKind::Picture, "photo");
    auto* show = Keep(Ew::New<Media::PicturePlaylistDataSource>());
    auto* folder = Ew::New<Media::PictureContainerDataItem>();
    folder->Uri = EwNewStringAnsi("/usb/a/photos");
    show->Initialize(Media::MediaPlaylistDataSource::Folder, folder, nullptr);
    show->OnSetCurrent(show->GetItemAtAbsolute(7));
    // Kept from before the photos go, to be handed back later as an item whose place may no longer
    // exist.
    ListWidgets::DataItem* seventh = show->OnGetCurrent();
    ASSERT_EQ(seventh->UID, 7);

    // The disk loses photos during the show.
    source->fill_folder("/usb/a/photos", c.shrinkTo, EntryKind::Picture, "photo");
    // The first question after the loss must already give the corrected entry, without another
    // call to OnSetCurrent.
    ListWidgets::DataItem* current = show->OnGetCurrent();
    EXPECT_EQ(current ? current->UID : -1, c.currentAfter);
    // Choosing the outdated item must not panic, and it ends on the same entry as the correction
    // did: with 3 photos left, index 7 leads to 2 again.
    EXPECT_EQ(TestSupport::PanicText([&] { show->OnSetCurrent(seventh); }), "");
    current = show->OnGetCurrent();
    EXPECT_EQ(current ? current->UID : -1, c.currentAfter);
    if (c.currentAfter < 0) {
      EXPECT_EQ(show->Current, nullptr);
    } else {
      // Looks at the stored entry itself, so that its address, and not only the index, has moved
      // to the photo that is now last.
      EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(show->Current)->Uri),
                "/usb/a/photos/photo" + std::to_string(c.currentAfter));
    }
  }
}

}  // namespace
}  // namespace PlaylistTests
