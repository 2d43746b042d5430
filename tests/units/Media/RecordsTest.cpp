// The media records, events and data items: initialisers, defaults,
// availability answers, list blocks, thumbnails, metadata and pictures.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/xstring.h"
#include "tests/units/Media/media_fixture.h"
#include "units/Media/DataItems.h"

namespace RecordsTests {
namespace {

XString S(const char* text) { return EwNewStringAnsi(text); }

// Adds nothing to the library fixture; the tests use its Keep and Calls.
class RecordsTest : public MediaFixture::MediaLibraryTest {};

TEST_F(RecordsTest, MusicMetadataStoresTheTrackAfterYearAndGenre) {
  auto* music = Ew::New<Media::MusicMetadata>();
  // Each argument has its own value, so two swapped fields would show. The track is the fourth
  // argument, ahead of year and genre, although its field lies behind them. The call returns the
  // record itself.
  EXPECT_EQ(music->Initialize(S("Title"), S("Artist"), S("Album"), S("4"), S("1999"), S("Rock"), 7), music);
  EXPECT_EQ(TestSupport::A(music->Title), "Title");
  EXPECT_EQ(TestSupport::A(music->Artist), "Artist");
  EXPECT_EQ(TestSupport::A(music->Album), "Album");
  EXPECT_EQ(TestSupport::A(music->Year), "1999");
  EXPECT_EQ(TestSupport::A(music->Genre), "Rock");
  EXPECT_EQ(TestSupport::A(music->Track), "4");
  EXPECT_EQ(music->Value, 7);
  // The string fields lie as title, artist, album, year, genre, track.
  std::vector<const void*> order = {&music->Title, &music->Artist, &music->Album, &music->Year, &music->Genre,
                                    &music->Track};
  // Starts at 1 because each field is compared with the one before it. Members declared later in
  // an object lie at higher addresses, so this fails when the declarations are reordered.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << "field " << i;

  auto* picture = Ew::New<Media::PictureMetadata>();
  EXPECT_EQ(picture->Initialize(S("T"), S("A"), S("Make"), S("Model"), S("2012-01-01T08:00:00"), 3), picture);
  EXPECT_EQ(TestSupport::A(picture->CameraMake), "Make");
  EXPECT_EQ(TestSupport::A(picture->CameraModel), "Model");
  EXPECT_EQ(TestSupport::A(picture->CreationDate), "2012-01-01T08:00:00");
  EXPECT_EQ(picture->Value, 3);
}

TEST_F(RecordsTest, EventInitialisersStoreTheirArgumentsAndReturnTheEvent) {
  auto* list = Ew::New<Media::DataItemList>();
  auto* song = Ew::New<Media::MusicDataItem>();
  auto* photo = Ew::New<Media::PictureDataItem>();
  auto* pages = Ew::New<Media::DataItemListEvent>();
  EXPECT_EQ(pages->Initialize(list), pages);
  // Compares raw pointers: the event refers to the very list it was given, not to a copy.
  EXPECT_EQ(pages->List.get(), list);
  auto* metadata = Ew::New<Media::MetadataEvent>();
  EXPECT_EQ(metadata->Initialize(song), metadata);
  EXPECT_EQ(metadata->Item.get(), song);
  auto* picture = Ew::New<Media::PictureEvent>();
  EXPECT_EQ(picture->Initialize(photo), picture);
  EXPECT_EQ(picture->Item.get(), photo);
  auto* server = Ew::New<Media::ServerEvent>();
  EXPECT_EQ(server->Initialize(false, S("uuid:den")), server);
  EXPECT_FALSE(server->Flag);
  EXPECT_EQ(TestSupport::A(server->Text), "uuid:den");
  auto* network = Ew::New<Media::NetworkEvent>();
  EXPECT_EQ(network->Initialize(true), network);
  EXPECT_TRUE(network->Changed);
  auto* controller = Ew::New<Media::DmcEvent>();
  // Read before Initialize to show the default of 2; the 5 below then has to come from the
  // argument.
  EXPECT_EQ(controller->Code, 2);
  EXPECT_EQ(controller->Initialize(S("Phone"), 5), controller);
  EXPECT_EQ(controller->Code, 5);
  EXPECT_EQ(TestSupport::A(controller->Name), "Phone");
  // Every library event is a media event.
  for (Core::Event* event : std::vector<Core::Event*>{pages, metadata, picture, server, network, controller})
    EXPECT_NE(Ew::Cast<Media::MediaEvent>(event), nullptr);
  // This event is not initialised here, so -1 is the value it is created with.
  EXPECT_EQ(Ew::New<Media::PictureReadyEvent>()->Value, -1);
}

TEST_F(RecordsTest, AvailabilityAnswersFromItsCounters) {
  // The kinds do not read the same counters. Music answers to counter 0 and also to 3, pictures
  // and Flash to 2, movies to 1 and AVCHD to 0, while counter 3 alone makes neither Flash nor
  // AVCHD available.
  struct Case {
    int kind;     // 0 music, 1 pictures, 2 movies, 3 Flash, 4 AVCHD
    int counter;  // which of the four is set
    bool music, pictures, movies, flash, avchd;
  } cases[] = {
      {0, 0, true, false, false, false, false}, {0, 3, true, false, false, false, false},
      {1, 2, false, true, false, false, false}, {2, 1, false, false, true, false, false},
      {3, 2, false, false, false, true, false}, {3, 3, false, false, false, false, false},
      {4, 0, false, false, false, false, true}, {4, 3, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " counter " << c.counter);
    // A new record for each row, so that no counter set by an earlier row remains.
    auto* availability = Ew::New<Media::MediaAvailability>();
    // The order has to match the numbers of kind in the table, which index this array.
    Media::MediaCount* records[] = {&availability->Music, &availability->Pictures, &availability->Movies,
                                    &availability->Flash, &availability->Avchd};
    // Only this counter is set, and all five answers are then checked, so a kind that reads
    // another kind's record is noticed.
    records[c.kind]->Counters[c.counter] = 9;
    EXPECT_EQ(availability->isMusicAvailable(), c.music);
    EXPECT_EQ(availability->arePicturesAvailable(), c.pictures);
    EXPECT_EQ(availability->areMoviesAvailable(), c.movies);
    EXPECT_EQ(availability->isFlashAvailable(), c.flash);
    EXPECT_EQ(availability->isAVCHDAvailable(), c.avchd);
  }
  auto* availability = Ew::New<Media::MediaAvailability>();
  // Gives the switch something to clear: enabling movies sets counter 0 to 1 and takes counter 3
  // from 5 back to 0.
  availability->Movies.Counters[3] = 5;
  EXPECT_TRUE(availability->debugMoviesEnable(true));
  EXPECT_EQ(availability->Movies.Counters[0], 1);
  EXPECT_EQ(availability->Movies.Counters[3], 0);
  // The result is true although music is being switched off, so it does not tell the new
  // availability; that has to be asked for separately.
  EXPECT_TRUE(availability->debugMusicEnable(false));
  EXPECT_FALSE(availability->isMusicAvailable());
  EXPECT_TRUE(availability->debugPicturesEnable(true));
  EXPECT_TRUE(availability->arePicturesAvailable());
  EXPECT_TRUE(availability->debugFlashEnable(true));
  EXPECT_TRUE(availability->isFlashAvailable());
}

TEST_F(RecordsTest, AListBlockCountsAFullBlockUntilFilledAndGuardsItsIndex) {
  auto* list = Keep(Ew::New<Media::DataItemList>());
  // A new block claims 256 entries before anything has filled it, so Count says nothing about
  // loaded items until it is set.
  EXPECT_EQ(list->Count, 256);
  EXPECT_EQ(list->PageIndex, 0);
  // The index is checked against Count, so the valid ones are now 0 to 2. Index 3 is the first one
  // too high and -1 the first too low, and each has its own message.
  list->Count = 3;
  EXPECT_EQ(TestSupport::PanicText([&] { list->GetObjectAt(-1); }), "Index out of bounds");
  EXPECT_EQ(TestSupport::PanicText([&] { list->GetObjectAt(3); }), "Index exceeds number of objects in the list");
}

TEST_F(RecordsTest, RecordsStartWithTheirDefaults) {
  auto* item = Ew::New<Media::MediaItem>();
  EXPECT_FALSE(item->Flag);
  EXPECT_EQ(item->OnGetType(), Media::MediaItem::None);
  // An unset text is the string "0", not an empty one, so code that looks for a missing address or
  // title has to compare with that.
  EXPECT_EQ(TestSupport::A(item->Uri), "0");
  EXPECT_EQ(TestSupport::A(item->Title), "0");
  auto* medium = Ew::New<Media::MediaServer>();
  EXPECT_EQ(medium->Type, Media::MediumDevice::Unknown);
  EXPECT_EQ(TestSupport::A(medium->Name), "0");
  EXPECT_EQ(TestSupport::A(medium->Uri), "0");
  EXPECT_FALSE(medium->Registered);
  auto* window = Ew::New<Media::VideoPlayWindow>();
  EXPECT_EQ(window->Width, 1920);
  EXPECT_EQ(window->Height, 1080);
  auto* folder = Ew::New<Media::ContainerDataItem>();
  EXPECT_TRUE(folder->SupportsPaging);
  // A folder starts with a count of 64, unlike the 256 of a list block.
  EXPECT_EQ(folder->Count, 64);
  EXPECT_EQ(TestSupport::A(folder->Uri), "0");
  EXPECT_EQ(TestSupport::A(folder->Value), "Value");
  EXPECT_EQ(folder->Bitmap.get(), nullptr);
  auto* root = Ew::New<Media::RootDataItem>();
  // The root item differs from the plain container above, which does support paging.
  EXPECT_FALSE(root->SupportsPaging);
  EXPECT_EQ(TestSupport::A(root->IpAddr), "NA");
  Media::PictureDataItem* end = Media::GetEndPictureDataItem();
  // The end picture counts as decoded from the start, without any request for it.
  EXPECT_EQ(end->PictureState, Media::PictureDataItem::Decoded);
  // The next line reads through the bitmap, so the test stops here when there is none.
  ASSERT_NE(end->Bitmap.get(), nullptr);
  EXPECT_EQ(end->Bitmap->FrameSize.X, 64) << "the media player's background, not the missing-picture tile";
  EXPECT_NE(Media::GetLoadingDataItem()->Bitmap.get(), nullptr);
  auto* controller = Ew::New<Media::DmcRootDataItem>();
  // The device information comes first and the hardware address second; both are strings, so the
  // compiler would not notice a swap.
  EXPECT_EQ(controller->Initialize(S("info"), S("00:11:22:33:44:55"), true), controller);
  EXPECT_TRUE(controller->Approved);
  EXPECT_EQ(TestSupport::A(controller->MacAddress), "00:11:22:33:44:55");
  EXPECT_EQ(TestSupport::A(controller->DeviceInfo), "info");
}

TEST_F(RecordsTest, EachFileKindMakesItsMetadataAndFoldersOpenTheirKindOfList) {
  struct Case {
    // Files name a metadata class and no data source. Folders are the other way round, except the
    // playlist and controller roots, which have neither.
    XClass item, metadata, dataSource;
    // Files and folders overlap in these numbers: 2 is both a picture and the server top item, and
    // 4 is both the optical top item and the playlist root. The number identifies an item only
    // together with its class.
    int32_t kind;
  } cases[] = {
      {&Media::MediaDataItem::EwClass, &Media::Metadata::EwClass, nullptr, -1},
      {&Media::VideoDataItem::EwClass, &Media::VideoMetadata::EwClass, nullptr, 1},
      {&Media::PictureDataItem::EwClass, &Media::PictureMetadata::EwClass, nullptr, 2},
      {&Media::MusicDataItem::EwClass, &Media::MusicMetadata::EwClass, nullptr, 3},
      {&Media::FlashDataItem::EwClass, &Media::FlashMetadata::EwClass, nullptr, 5},
      {&Media::VideoContainerDataItem::EwClass, nullptr, &Media::VideoContainerDataSource::EwClass, 0},
      {&Media::PictureContainerDataItem::EwClass, nullptr, &Media::PictureContainerDataSource::EwClass, 0},
      {&Media::MusicContainerDataItem::EwClass, nullptr, &Media::MusicContainerDataSource::EwClass, 0},
      {&Media::UsbTopDataItem::EwClass, nullptr, &Media::MediaTopDataSource::EwClass, 0},
      {&Media::ServerTopDataItem::EwClass, nullptr, &Media::MediaTopDataSource::EwClass, 2},
      {&Media::OpticalTopDataItem::EwClass, nullptr, &Media::MediaTopDataSource::EwClass, 4},
      {&Media::PlaylistRootDataItem::EwClass, nullptr, nullptr, 4},
      {&Media::DmcRootDataItem::EwClass, nullptr, nullptr, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->Name);
    // The class is known only at run time, so the object comes back without a type. The static
    // cast is not checked and relies on every class in the table deriving from DataItem.
    auto* item = static_cast<ListWidgets::DataItem*>(EwNewObjectIndirect(c.item, 0));
    EXPECT_EQ(item->DataSourceClass, c.dataSource);
    EXPECT_EQ(Media::KindOf(item), c.kind);
    // The cast gives null for the folder rows, which skips the metadata checks for them.
    if (auto* file = Ew::Cast<Media::MediaDataItem>(item)) {
      Media::Metadata* metadata = file->CreateMetadata();
      ASSERT_NE(metadata, nullptr);
      // Compares the exact class; a cast would also accept a class derived from the expected one.
      EXPECT_EQ(EwClassOf(metadata), c.metadata);
      EXPECT_TRUE(file->HasMetadata());
    }
  }
  auto* odd = Ew::New<Media::MusicDataItem>();
  // Names a class that is not metadata. CreateMetadata then has to return null instead of an
  // object of the wrong type.
  odd->MetadataClass = &Media::MediaItem::EwClass;
  EXPECT_EQ(odd->CreateMetadata(), nullptr);
}

TEST_F(RecordsTest, ReleaseDropsTheThumbnailAndMetadata) {
  auto* song = Keep(Ew::New<Media::MusicDataItem>());
  // The first release finds neither thumbnail nor metadata, and must cope with that.
  song->Release();
  EXPECT_FALSE(song->HasThumb());
  Graphics::Canvas* thumb = song->CreateThumb();
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->OnGetSize().X, 160);
  EXPECT_EQ(thumb->OnGetSize().Y, 120);
  // Moves the state away from 0, so that the 0 found after Release shows a reset.
  song->OnSetThumbState(1);
  song->CreateMetadata();
  song->Release();
  EXPECT_FALSE(song->HasThumb());
  EXPECT_FALSE(song->HasMetadata());
  EXPECT_EQ(song->ThumbState, 0);
  song->CreateThumb();
  // The argument becomes the thumbnail's new state, so a caller can leave 3 behind, where Release
  // leaves 0.
  song->DestroyThumb(3);
  EXPECT_EQ(song->ThumbState, 3);
  EXPECT_EQ(song->Thumb.get(), nullptr);
}

TEST_F(RecordsTest, PicturesResetBeforeTheyAreAskedForAndShareTheirSizeWithTheirMetadata) {
  auto* photo = Keep(Ew::New<Media::PictureDataItem>());
  // Made before the size is set, so that SetPictureInfo has a metadata record to write 640 by 480
  // into.
  auto* metadata = Ew::Cast<Media::PictureMetadata>(photo->CreateMetadata());
  photo->SetPictureInfo(Media::PictureDataItem::Decoded, 640, 480);
  EXPECT_EQ(metadata->PictureWidth, 640);
  EXPECT_EQ(metadata->PictureHeight, 480);
  PSLSIM_ClearCalls();
  // A new request gives up the earlier result: the state goes from Decoded to NotDecoded and the
  // size from 640 by 480 to 0 by 0.
  photo->RequestPicture();
  EXPECT_EQ(photo->PictureState, Media::PictureDataItem::NotDecoded);
  EXPECT_EQ(photo->Width, 0);
  EXPECT_EQ(photo->Height, 0);
  // The whole log for this function is compared, so a second request would fail as well as a
  // missing one.
  EXPECT_EQ(Calls("PslMediaRequestPicture"), std::vector<std::string>{"PslMediaRequestPicture(0, 0) = 0"});
}

TEST_F(RecordsTest, SelectingAFlashItemStartsItWithoutChangingTheCurrentItem) {
  auto* list = Keep(Ew::New<ListWidgets::DataSource>());
  list->Type = ListWidgets::DataSource::Dynamic;
  auto* video = Ew::New<Media::VideoDataItem>();
  auto* flash = Ew::New<Media::FlashDataItem>();
  flash->Uri = S("/usb/a/game.swf");
  list->Insert(video, nullptr, nullptr);
  // Inserted behind the video, so both items belong to the same list and could each become its
  // current item.
  list->Insert(flash, nullptr, video);
  PSLSIM_ClearCalls();
  // Selecting Flash starts its address through PslMediaStart and leaves Current at null, as it was
  // after the inserts.
  flash->Select();
  EXPECT_EQ(list->Current, nullptr);
  EXPECT_EQ(Calls("PslMediaStart"), std::vector<std::string>{"PslMediaStart(26, /usb/a/game.swf) = 0"});
  video->OnSetHandle(0);
  // The video takes the ordinary way and becomes the current item. The log was last cleared before
  // the Flash item was selected, so the single PslMediaSelectItem call counts for both selections.
  video->Select();
  EXPECT_EQ(list->Current.get(), video);
  EXPECT_EQ(Calls("PslMediaSelectItem").size(), 1u);
}

}  // namespace
}  // namespace RecordsTests
