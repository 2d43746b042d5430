// The media browse lists against the scripted media library: paging over
// folders of every size, filtered folders, two lists paging at once, the
// medium and Music / Picture / Video lists, lookups by URI, and every
// library object freed exactly once.
#include <string>
#include <vector>

#include "tests/support/xstring.h"
#include "tests/units/Media/media_fixture.h"
#include "units/Media/DataItems.h"

// Builds media and folders in a scripted source, hangs a list under a folder through Parent, and
// checks what the list asks of the library and what it shows. An entry looked up before its block
// has arrived yields the shared loading item and may send a request; the answer lands when Pump
// moves time on, after which the same look-up gives the real item. Lists and items are collected
// objects, so those that must outlive EwReclaimMemory go through Keep. Where browse requests are
// counted, PSLSIM_ClearCalls comes first so that setup traffic is left out.
EW_DEFINE_CLASS(MediaFixture::PageRoot, Core::Group)

namespace BrowseTests {
namespace {

using platform::media::EntryKind;

class BrowseTest : public MediaFixture::MediaLibraryTest {};

// Entries are read from first to last, so a block is asked for once, when its first index comes
// up. A block holds 256 entries. The first request is cut to the folder's count (255 asks for
// 255), while later ones keep the full size: 1000 entries end with 768, 256 although only 232 are
// left.
TEST_F(BrowseTest, PagingReachesEveryEntryWithOneRequestPerPage) {
  struct Case {
    int entries;  // files in the folder
    int music;    // of which music, spread evenly among pictures
    bool paging;
    std::vector<std::string> requests;  // "start, size"
  } cases[] = {
      {0, 0, true, {}},
      {1, 1, true, {"0, 1"}},
      {255, 255, true, {"0, 255"}},
      {256, 256, true, {"0, 256"}},
      {257, 257, true, {"0, 256", "256, 256"}},
      {300, 300, true, {"0, 256", "256, 256"}},
      {1000, 1000, true, {"0, 256", "256, 256", "512, 256", "768, 256"}},
      {600, 300, true, {"0, 256", "256, 256"}},  // a filtered answer ends early
      {40, 25, false, {"0, 40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.music << " music");
    // The counters start afresh for each case, so the comparison of created with deleted objects
    // further down covers this case alone.
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    source = std::make_shared<platform::media::ScriptedSource>();
    platform::media::set_source(source);
    source->add_medium(Usb("/usb/a", c.paging));
    source->set_folder("/usb/a", {Folder("/usb/a", "songs")});
    std::vector<platform::media::Entry> files;
    for (int i = 0, song = 0; i < c.entries; ++i) {
      platform::media::Entry file;
      // An entry is music when the running quota i * music / entries steps up at it. With 600
      // entries and 300 music, i = 0 gives 0 and 0, a picture, and i = 1 gives 0 and 1, a song, so
      // every second file is music. With no entries the loop body does not run, so there is no
      // division by zero.
      bool music = i * c.music / c.entries != (i + 1) * c.music / c.entries;
      file.kind = music ? EntryKind::Music : EntryKind::Picture;
      // Songs are numbered among themselves and pictures by their place in the folder, so song n
      // is what a music list must show at index n however many pictures lie between.
      file.name = music ? "song" + std::to_string(song++) : "photo" + std::to_string(i);
      file.uri = "/usb/a/songs/" + file.name;
      files.push_back(file);
    }
    source->set_folder("/usb/a/songs", files);

    Media::ContainerDataItem* folder = FolderOf(FirstMedium(), 0);
    ASSERT_NE(folder, nullptr);
    // The folder counts files of all kinds, which in the mixed cases is more than the music list
    // holds in the end.
    EXPECT_EQ(folder->Count, c.entries);
    EXPECT_EQ(folder->SupportsPaging, c.paging);
    auto* songs = Keep(Ew::New<Media::MusicContainerDataSource>());
    songs->Parent = folder;
    PSLSIM_ClearCalls();
    int pagesBefore = root->Pages;

    // Runs to the music count, not the folder count. The start of a request counts filtered
    // entries, so 256, 256 in the mixed folder of 600 brings songs 256 to 299, and that short
    // answer ends the list.
    for (int i = 0; i < c.music; ++i) {
      auto* item = Ew::Cast<Media::MusicDataItem>(Fetch(songs, i));
      ASSERT_NE(item, nullptr) << "entry " << i;
      EXPECT_EQ(item->UID, i);
      ASSERT_EQ(TestSupport::A(item->Title), "song" + std::to_string(i));
      EXPECT_EQ(TestSupport::A(item->Caption), TestSupport::A(item->Title));
      EXPECT_EQ(item->OnGetgroup(), songs);
    }
    EXPECT_EQ(songs->OnGetCount(), c.music);
    // An empty folder causes no request at all. The look-up itself produces the page, which is
    // there with a Count of 0 rather than missing.
    if (c.entries == 0) {
      EXPECT_EQ(songs->GetItemAtAbsolute(0), nullptr);
      EXPECT_EQ(root->Pages, pagesBefore + 1) << "an empty folder broadcasts one empty page";
      EXPECT_EQ(songs->FirstList->Count, 0);
    }
    std::vector<std::string> expected;
    // The handle is known only at run time, so the expected lines are put together here. The
    // comparison covers number and order, so a block asked for twice fails as well.
    for (const std::string& request : c.requests)
      expected.push_back("PslMediaRequestBrowse(" + std::to_string(folder->Handle) + ", 1, " + request + ") = 0");
    EXPECT_EQ(Calls("PslMediaRequestBrowse"), expected);

    // Has to come before the counters are read, since kept items still hold library objects. Equal
    // totals with no bad delete then mean that each object was freed once.
    ReleaseAll();
    EXPECT_EQ(PSLSIM_ObjectsAlive(), 0);
    EXPECT_EQ(PSLSIM_ObjectsDeleted(), PSLSIM_ObjectsCreated());
    EXPECT_EQ(PSLSIM_BadDeletes(), 0);
    // The old root went with the other kept objects, so the next case needs a new one, and the
    // shared wrapper must point to it before a page is broadcast.
    root = Keep(Ew::New<MediaFixture::PageRoot>());
    Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->Root = root;
  }
}

// Index 10 lies in the block 0 to 255, so one request goes out for it. While that is pending, even
// 600 and 999, which lie in other blocks, must not start a second one.
TEST_F(BrowseTest, WhileARequestIsOutUndeliveredEntriesAreLoadingAndNothingMoreIsAsked) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "big")});
  source->fill_folder("/usb/a/big", 1000, EntryKind::Music, "s");
  auto* songs = Keep(Ew::New<Media::MusicContainerDataSource>());
  songs->Parent = FolderOf(FirstMedium(), 0);
  PSLSIM_ClearCalls();
  Media::DataItem* loading = Media::GetLoadingDataItem();
  EXPECT_EQ(songs->GetItemAtAbsolute(10), loading);
  EXPECT_TRUE(songs->BrowsePending);
  for (int index : {0, 10, 255, 600, 999}) EXPECT_EQ(songs->GetItemAtAbsolute(index), loading);
  EXPECT_EQ(Calls("PslMediaRequestBrowse").size(), 1u);
  EXPECT_EQ(TestSupport::A(loading->Caption), "Loading");
  // The loading item is shared between lists, so it names none of them as its group.
  EXPECT_EQ(loading->OnGetgroup(), nullptr);

  EXPECT_EQ(Pump(kDelayMs - 1), 0) << "not due before its time";
  EXPECT_EQ(Pump(1), 1);
  EXPECT_FALSE(songs->BrowsePending);
  EXPECT_EQ(songs->OnGetCount(), 1000) << "744 still missing: the count stays";
  // With the first answer in, the list may ask again. 600 / 256 is 2, so the block starts at 2 *
  // 256 = 512; the block 256 to 511 is passed over because no look-up needed it.
  EXPECT_EQ(songs->GetItemAtAbsolute(600), loading);
  EXPECT_EQ(Calls("PslMediaRequestBrowse").back(), "PslMediaRequestBrowse(" +
                                                        std::to_string(Ew::Cast<Media::DataItem>(songs->Parent)->Handle) +
                                                        ", 1, 512, 256) = 0");
  Pump();
  EXPECT_EQ(songs->GetItemAtAbsolute(600)->UID, 600);
  // Pages are numbered in the order they join the list, not by block: the second to arrive has
  // PageIndex 1 although its block is the third of the folder.
  EXPECT_EQ(songs->FirstList->Next->PageIndex, 1);
  EXPECT_EQ(songs->FirstList->Next->Start, 512);
}

// Both folders have 300 entries, so counts alone could not reveal a swapped answer; the titles and
// the Owner of the pages do.
TEST_F(BrowseTest, TwoListsPagingAtOnceGetEachTheirOwnAnswers) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "left"), Folder("/usb/a", "right")});
  source->fill_folder("/usb/a/left", 300, EntryKind::Music, "left");
  source->fill_folder("/usb/a/right", 300, EntryKind::Music, "right");
  Media::RootDataItem* medium = FirstMedium();
  auto* left = Keep(Ew::New<Media::MusicContainerDataSource>());
  auto* right = Keep(Ew::New<Media::MusicContainerDataSource>());
  left->Parent = FolderOf(medium, 0);
  right->Parent = FolderOf(medium, 1);
  Media::DataItem* loading = Media::GetLoadingDataItem();

  // Left asks at t, right at t + 10 ms; each answer comes 20 ms after its request.
  EXPECT_EQ(left->GetItemAtAbsolute(0), loading);
  Pump(10);
  EXPECT_EQ(right->GetItemAtAbsolute(0), loading);
  // Time is now t + 20 ms: left's first answer is due, and right's, due at t + 30 ms, is not.
  EXPECT_EQ(Pump(10), 1);
  EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(left->GetItemAtAbsolute(5))->Title), "left5");
  EXPECT_EQ(right->GetItemAtAbsolute(5), loading);
  EXPECT_EQ(left->GetItemAtAbsolute(280), loading);  // left's second page, asked at t + 20 ms
  // At t + 30 ms right's first page arrives while left's second, due at t + 40 ms, is still out.
  EXPECT_EQ(Pump(10), 1);
  EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(right->GetItemAtAbsolute(5))->Title), "right5");
  EXPECT_EQ(left->GetItemAtAbsolute(280), loading);
  EXPECT_EQ(Pump(10), 1);
  EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(left->GetItemAtAbsolute(280))->Title), "left280");
  // This look-up also sends right's request for the block at 256. Without it the Pump below would
  // have nothing to deliver and index 299 would still be loading.
  EXPECT_EQ(right->GetItemAtAbsolute(280), loading);
  Pump();
  EXPECT_EQ(TestSupport::A(Ew::Cast<Media::DataItem>(right->GetItemAtAbsolute(299))->Title), "right299");
  for (auto* list : {left, right}) {
    EXPECT_EQ(list->OnGetCount(), 300);
    for (Media::DataItemList* page = list->FirstList; page; page = page->Next) EXPECT_EQ(page->Owner.get(), list);
  }
}

// A request outlives the list that sent it. Its answer still arrives and is counted by Pump, but
// it must neither reach the root as a page nor leave library objects behind.
TEST_F(BrowseTest, AnAnswerForAListThatIsGoneOrAskedNothingIsFreed) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "songs")});
  source->fill_folder("/usb/a/songs", 10, EntryKind::Music, "s");
  Media::ContainerDataItem* folder = FolderOf(FirstMedium(), 0);
  {
    // Not passed to Keep, so nothing holds the list once the scope ends, and the reclaim below can
    // free it with its request still out.
    auto* gone = Ew::New<Media::MusicContainerDataSource>();
    gone->Parent = folder;
    gone->GetItemAtAbsolute(0);
  }
  EwReclaimMemory();
  // Taken after the reclaim and before the answer, so an equal count afterwards means that
  // whatever the answer brought is gone again.
  int alive = PSLSIM_ObjectsAlive();
  int pages = root->Pages;
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(root->Pages, pages);
  EXPECT_EQ(PSLSIM_ObjectsAlive(), alive);
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);

  // Nor does a list that asked nothing (one made where a gone list was).
  auto* idle = Keep(Ew::New<Media::MusicContainerDataSource>());
  idle->Parent = folder;
  // Goes straight to the library with idle as the receiver, so an answer comes for a list that has
  // no request of its own under way. The list must take no page from it.
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, idle, static_cast<uint32_t>(folder->Handle), 1, 0, 10), 0);
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(root->Pages, pages);
  EXPECT_EQ(idle->FirstList.get(), nullptr);
  EXPECT_EQ(PSLSIM_ObjectsAlive(), alive);
}

// A new list is often made where a freed one was; the answer the freed one
// waited for must not reach it.
TEST_F(BrowseTest, AListMadeWhereAGoneOneWaitedGetsOnlyItsOwnFolder) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "left"), Folder("/usb/a", "right")});
  source->fill_folder("/usb/a/left", 4, EntryKind::Music, "left");
  source->fill_folder("/usb/a/right", 3, EntryKind::Music, "right");
  Media::RootDataItem* medium = FirstMedium();
  // Serves for comparing addresses only; the object is gone after the reclaim, and the pointer is
  // not followed.
  const void* where = nullptr;
  {
    auto* gone = Ew::New<Media::MusicContainerDataSource>();
    gone->Parent = FolderOf(medium, 0);
    gone->GetItemAtAbsolute(0);
    where = gone;
  }
  EwReclaimMemory();
  Media::MusicContainerDataSource* right = nullptr;
  // Only the one at that address is held: the others go at the next reclaim.
  for (int i = 0; i < 64 && !right; ++i) {
    // Lists that miss the address stay allocated until the next reclaim, so later turns are
    // offered other places.
    auto* made = Ew::New<Media::MusicContainerDataSource>();
    if (made == where) right = Keep(made);
  }
  // Where memory is handed out is up to the allocator, so a miss says nothing about the lists and
  // skips the test instead of failing it.
  if (!right) GTEST_SKIP() << "no new list was made where the gone one was";
  right->Parent = FolderOf(medium, 1);
  right->GetItemAtAbsolute(0);
  // Brings in the old answer with four entries as well as the new one with three. A count of 4 or
  // a title such as left0 would show that the wrong one was taken.
  Pump();
  EXPECT_EQ(right->OnGetCount(), 3);
  std::vector<std::string> titles;
  for (int i = 0; i < right->OnGetCount(); ++i)
    if (auto* item = Ew::Cast<Media::DataItem>(right->GetItemAtAbsolute(i))) titles.push_back(TestSupport::A(item->Title));
  EXPECT_EQ(titles, (std::vector<std::string>{"right0", "right1", "right2"}));
  for (Media::DataItemList* page = right->FirstList; page; page = page->Next) EXPECT_EQ(page->Start, 0);
}

TEST_F(BrowseTest, ASharedLibraryObjectIsFreedWithItsLastHolder) {
  platform::media::Medium server;
  server.type = platform::media::MediumType::Server;
  server.name = "Den";
  server.uri = "dlna://den";
  server.ip = "10.0.0.5";
  source->add_medium(server);
  auto* media = Keep(Ew::New<Media::MediumTopDataSource>());
  // Left without Keep, because it has to go at the reclaim while the copy made from its handle
  // stays.
  auto* original = Ew::Cast<Media::ServerTopDataItem>(media->GetItemAtAbsolute(0));
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(TestSupport::A(original->IpAddr), "10.0.0.5");
  EXPECT_EQ(original->DataSourceClass, &Media::MediaTopDataSource::EwClass);
  // A registered server is a copy that shares the entry's object.
  auto* copy = Keep(Ew::New<Media::ServerRootDataItem>());
  copy->OnSetHandle(original->Handle);
  int alive = PSLSIM_ObjectsAlive();
  EwReclaimMemory();  // the original goes
  EXPECT_EQ(PSLSIM_ObjectsAlive(), alive) << "the copy still holds it";
  ReleaseAll();
  EXPECT_EQ(PSLSIM_ObjectsAlive(), 0);
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);
  EXPECT_EQ(PSLSIM_ObjectsDeleted(), PSLSIM_ObjectsCreated());

  // Items that never had an object free nothing.
  for (int i = 0; i < 3; ++i) Ew::New<Media::MusicDataItem>();
  Ew::New<Media::DataItemList>();
  EwReclaimMemory();
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);
}

TEST_F(BrowseTest, TheMediumListFollowsTheMediaAfterChanged) {
  source->add_medium(Usb("/usb/a"));
  platform::media::Medium server;
  server.type = platform::media::MediumType::Server;
  server.name = "Den";
  server.uri = "dlna://den";
  source->add_medium(server);
  auto* media = Keep(Ew::New<Media::MediumTopDataSource>());
  // With the flag off the server is still listed and the count stays 2; the flag shows only
  // through OnGetDlnaEnabled here.
  Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->dlnaEnabled = false;
  EXPECT_EQ(media->OnGetCount(), 2);
  EXPECT_FALSE(media->OnGetDlnaEnabled());
  auto* usb = Ew::Cast<Media::UsbTopDataItem>(media->GetItemAtAbsolute(0));
  ASSERT_NE(usb, nullptr);
  EXPECT_EQ(TestSupport::A(usb->Caption), "a");
  EXPECT_FALSE(usb->SupportsPaging);
  EXPECT_EQ(Media::KindOf(usb), 0);
  EXPECT_EQ(Media::KindOf(media->GetItemAtAbsolute(1)), 2);
  EXPECT_EQ(Calls("PslMediaGetMediumList").size(), 1u) << "fetched once";

  source->remove_medium("/usb/a");
  EXPECT_EQ(media->OnGetCount(), 2) << "kept until Changed";
  // Setting Changed gives up the fetched list, and the count on the next line fetches it again,
  // which makes the second library call.
  media->OnSetChanged(true);
  EXPECT_EQ(media->OnGetCount(), 1);
  EXPECT_EQ(Calls("PslMediaGetMediumList").size(), 2u);

  // The controller list counts nothing until its page is filled.
  auto* controllers = Keep(Ew::New<Media::MediaControllorDataSource>());
  EXPECT_EQ(controllers->OnGetCount(), 0);
  EXPECT_EQ(controllers->ItemClass, &Media::DmcRootDataItem::EwClass);
}

// The pictures lie one folder down, so the kinds come from files below the medium and not just
// from its top level. Kinds without files get no entry.
TEST_F(BrowseTest, AMediumOffersTheKindsItHoldsFilesOf) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "photos")});
  source->fill_folder("/usb/a/photos", 3, EntryKind::Picture, "p");
  auto* top = Keep(Ew::New<Media::MediaTopDataSource>());
  top->Parent = FirstMedium();
  EXPECT_EQ(top->OnGetCount(), 1);
  ListWidgets::DataItem* only = top->GetItemAtAbsolute(0);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(TestSupport::A(only->Caption), "Picture");
  // The UID stands for the kind, not the place in the list: Picture is at index 0 here and still
  // has UID 2.
  EXPECT_EQ(only->UID, 2);
  EXPECT_EQ(only->DataSourceClass, &Media::PictureContainerDataSource::EwClass);
  EXPECT_EQ(only->OnGetgroup(), top);

  source->fill_folder("/usb/a/photos", 3, EntryKind::Video, "v");
  top->OnSetChanged(true);
  EXPECT_EQ(TestSupport::A(top->GetItemAtAbsolute(0)->Caption), "Video");
}

TEST_F(BrowseTest, SearchByUriFindsAnEntryAndEndsAtTheLoadingItem) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "songs")});
  source->fill_folder("/usb/a/songs", 10, EntryKind::Music, "track");
  auto* songs = Keep(Ew::New<Media::MusicContainerDataSource>());
  songs->Parent = FolderOf(FirstMedium(), 0);
  // Brings in the only page, so that the search finds entries 0 to 9 already there.
  Fetch(songs, 0);
  Media::DataItem* found = songs->SearchByUri(EwNewStringAnsi("track7"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->UID, 7);
  EXPECT_EQ(songs->Search(found)->UID, 7);
  PSLSIM_ClearCalls();
  // None of the ten entries match, so the walk reaches index 10, which has no block yet. The
  // look-up there sends the one request, and the search gives null, not the loading item.
  EXPECT_EQ(songs->SearchByUri(EwNewStringAnsi("nowhere")), nullptr);
  EXPECT_EQ(Calls("PslMediaRequestBrowse").size(), 1u) << "walking past the end asks for that block";
}

TEST_F(BrowseTest, ClassesThatGiveNoItemOfTheKindPanic) {
  auto* list = Keep(Ew::New<Media::RootDataSource>());
  EXPECT_EQ(TestSupport::PanicText([&] { list->CreateContainer(nullptr, nullptr, 0, 0, false, false); }),
            "container class invalid");
  // CreateItem refuses a container's class, just as CreateRoot below refuses a music item's class.
  list->ItemClass = &Media::ContainerDataItem::EwClass;
  EXPECT_EQ(TestSupport::PanicText([&] { list->CreateItem(nullptr, nullptr, 0, 0); }), "item class invalid");
  EXPECT_EQ(TestSupport::PanicText(
                [&] { list->CreateRoot(&Media::MusicDataItem::EwClass, nullptr, nullptr, 0, 0, false, nullptr); }),
            "root class invalid");
  // CreateRoot hands this class on to the root it makes, where it appears as DataSourceClass.
  list->ItemDataSourceClass = &Media::MusicContainerDataSource::EwClass;
  Media::RootDataItem* root = list->CreateRoot(&Media::PlaylistRootDataItem::EwClass, EwNewStringAnsi("u"),
                                               EwNewStringAnsi("Mine"), 0, 4, true, EwNewStringAnsi("1.2.3.4"));
  EXPECT_EQ(root->DataSourceClass, &Media::MusicContainerDataSource::EwClass);
  EXPECT_EQ(TestSupport::A(root->Caption), "Mine");
  EXPECT_EQ(root->Count, 4);
  EXPECT_TRUE(root->CanRecursiveScan);
  // The 4 above is the root item's own count; the list that made it reports its own number.
  EXPECT_EQ(list->OnGetCount(), 65536);
}

}  // namespace
}  // namespace BrowseTests
