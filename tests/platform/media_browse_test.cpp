// The media library stand-in's browsing and playlists over a scripted
// source: filters, answers on the set's clock to their owner, object
// handles freed once, fields checked against their buffers.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_worker.h"
#include "platform/sim_clock.h"
#include "tests/support/eventually.h"

namespace MediaBrowseTests {
namespace {

using platform::media::Entry;
using platform::media::EntryKind;

struct Answer {
  PslList list;
  std::vector<std::string> titles;
};

void Collect(void* context, const PslList* list) {
  auto* answers = static_cast<std::vector<Answer>*>(context);
  Answer answer{*list, {}};
  for (int32_t i = 0; i < list->count; ++i) {
    PslObject object{};
    if (PslMediaConvertObject(globalPsl, list->handle, i, list->owner, &object) == 0) {
      answer.titles.push_back(object.title);
      PslMediaDeleteObject(globalPsl, object.handle);
    }
  }
  PslMediaDeleteObjectList(globalPsl, list->handle);
  answers->push_back(answer);
}

Entry Make(EntryKind kind, const std::string& name) {
  Entry entry;
  entry.kind = kind;
  entry.name = name;
  entry.uri = "/usb/a/" + name;
  return entry;
}

class MediaBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    platform::clock::set_manual(true);
    source = std::make_shared<platform::media::ScriptedSource>();
    platform::media::Medium usb;
    usb.name = "a";
    usb.uri = "/usb/a";
    source->add_medium(usb);
    source->set_folder("/usb/a", {Make(EntryKind::Folder, "dir"), Make(EntryKind::Music, "song"),
                                  Make(EntryKind::Picture, "photo"), Make(EntryKind::Video, "film"),
                                  Make(EntryKind::Flash, "game"), Make(EntryKind::Other, "notes")});
    platform::media::set_source(source);
    PslMediaSetListCallback(&Collect, &answers);
    PslList media{};
    ASSERT_EQ(PslMediaGetMediumList(globalPsl, 0, &media), 0);
    ASSERT_EQ(media.count, 1);
    PslObject root{};
    ASSERT_EQ(PslMediaConvertObject(globalPsl, media.handle, 0, nullptr, &root), 0);
    EXPECT_EQ(root.kind, PSL_OBJECT_ROOT_USB);
    EXPECT_EQ(root.count, 6);
    medium = root.handle;
    PslMediaDeleteObjectList(globalPsl, media.handle);
  }
  void TearDown() override {
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    platform::clock::set_manual(false);
    PSLSIM_Reset();
  }
  static int Pump(uint32_t ms) {
    platform::clock::advance_us(uint64_t{ms} * 1000u);
    return PslMediaDispatch(globalPsl);
  }

  std::shared_ptr<platform::media::ScriptedSource> source;
  std::vector<Answer> answers;
  uint32_t medium = 0;
};

TEST_F(MediaBrowseTest, FiltersKeepFoldersAndTheFilesOfTheirKind) {
  struct Case {
    uint16_t filter;
    std::vector<std::string> titles;
  } cases[] = {
      {0, {"dir", "song", "photo", "film", "game"}},
      {1, {"dir", "song"}},
      {2, {"dir", "photo"}},
      {3, {"dir", "film"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    answers.clear();
    ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, c.filter, 0, 100), 0);
    Pump(20);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].titles, c.titles);
    EXPECT_EQ(answers[0].list.requested, 100);
  }
  EXPECT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 4, 0, 10), -2);
  EXPECT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 0, -1, 10), -2);
}

TEST_F(MediaBrowseTest, AnswersFallDueOnTheSetsClockInOrderWithTheirOwner) {
  PSLSIM_SetBrowseDelay(50);
  int first = 1, second = 2;
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &first, medium, 0, 1, 2), 0);
  EXPECT_EQ(PslMediaNextDue(), 50000);
  Pump(30);
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &second, medium, 0, 3, 10), 0);
  EXPECT_EQ(PSLSIM_PendingAnswers(), 2);
  EXPECT_EQ(Pump(19), 0);
  EXPECT_EQ(Pump(1), 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list.owner, &first);
  EXPECT_EQ(answers[0].list.start, 1);
  EXPECT_EQ(answers[0].titles, (std::vector<std::string>{"song", "photo"}));
  EXPECT_EQ(Pump(30), 1);
  EXPECT_EQ(answers[1].list.owner, &second);
  EXPECT_EQ(answers[1].titles, (std::vector<std::string>{"film", "game"}));
  EXPECT_EQ(PslMediaNextDue(), -1);
  EXPECT_EQ(PSLSIM_ObjectsAlive(), 1) << "only the medium's root object";
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);
}

TEST_F(MediaBrowseTest, APulledMediumAnswersEmptyAndHandlesAreFreedOnce) {
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 0, 0, 10), 0);
  source->remove_medium("/usb/a");
  Pump(20);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list.count, 0);
  PslAvailability availability{};
  EXPECT_EQ(PslMediaGetAvailabilityPerMedium(globalPsl, medium, &availability), -3);
  EXPECT_EQ(PslMediaDeleteObject(globalPsl, medium), 0);
  EXPECT_EQ(PslMediaDeleteObject(globalPsl, medium), -3);
  EXPECT_EQ(PslMediaDeleteObjectList(globalPsl, 9999), -3);
  EXPECT_EQ(PSLSIM_BadDeletes(), 2);
  EXPECT_EQ(PSLSIM_ObjectsDeleted(), PSLSIM_ObjectsCreated());
}

TEST_F(MediaBrowseTest, AvailabilityCountsTheFilesUnderTheMedium) {
  source->set_folder("/usb/a/dir", {Make(EntryKind::Music, "deep"), Make(EntryKind::Music, "deeper")});
  PslAvailability availability{};
  ASSERT_EQ(PslMediaGetAvailabilityPerMedium(globalPsl, medium, &availability), 0);
  EXPECT_EQ(availability.counts[0][0], 3);
  EXPECT_EQ(availability.counts[1][0], 1);
  EXPECT_EQ(availability.counts[2][0], 1);
  EXPECT_EQ(availability.counts[3][0], 1);
  EXPECT_EQ(availability.counts[4][0], 0);
}

// A path longer than the record's field is not cut into the path of some
// other file: the entry keeps what fits of its name, its size and its
// handle, and goes without a URI.
TEST_F(MediaBrowseTest, TextsAreCheckedAgainstTheirFields) {
  Entry longest = Make(EntryKind::Music, std::string(PSL_URI_SIZE, 'x'));
  longest.size = 1234;
  // A title of two-byte characters cut inside the field keeps whole characters.
  Entry accented = Make(EntryKind::Music, "a");
  accented.name.clear();
  for (int i = 0; i < PSL_TEXT_SIZE; ++i) accented.name += "\xC3\xA9";
  source->set_folder("/usb/a", {longest, accented});
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 0, 0, 2), 0);
  PslMediaSetListCallback(nullptr, nullptr);
  std::vector<PslList> lists;
  PslMediaSetListCallback([](void* context, const PslList* list) { static_cast<std::vector<PslList>*>(context)->push_back(*list); },
                          &lists);
  Pump(20);
  ASSERT_EQ(lists.size(), 1u);
  PslObject object{};
  ASSERT_EQ(PslMediaConvertObject(globalPsl, lists[0].handle, 0, nullptr, &object), 0);
  EXPECT_STREQ(object.uri, "");
  EXPECT_EQ(std::string(object.title), std::string(PSL_TEXT_SIZE - 1, 'x'));
  EXPECT_EQ(object.size, 1234u);
  EXPECT_EQ(object.type, PSL_TYPE_MUSIC);
  ASSERT_EQ(PslMediaConvertObject(globalPsl, lists[0].handle, 1, nullptr, &object), 0);
  std::string title = object.title;
  EXPECT_EQ(title.size(), static_cast<size_t>(PSL_TEXT_SIZE - 2));
  EXPECT_EQ(PslMediaConvertObject(globalPsl, lists[0].handle, 2, nullptr, &object), -3);
  EXPECT_EQ(PslMediaConvertObject(globalPsl, lists[0].handle, -1, nullptr, &object), -3);
}

TEST_F(MediaBrowseTest, PlaylistsFollowTheMediaAndGuardTheirBuffers) {
  source->fill_folder("/usb/a/music", 4, EntryKind::Music, "t");
  int32_t folder = 0, one = 0, custom = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_MUSIC, 5, "/usb/a/music", nullptr, &folder), 0);
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_MUSIC, 4, "/usb/a/music/t2", nullptr, &one), 0);
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_MUSIC, 1, nullptr, nullptr, &custom), 0);
  EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_MUSIC, 3, nullptr, nullptr, &custom), -2);
  int32_t count = 0;
  char uri[64];
  int32_t index = 0;
  ASSERT_EQ(PslMediaPlaylistSeek(globalPsl, folder, PSL_TYPE_MUSIC, 5, 3, uri, sizeof uri), 0);
  EXPECT_STREQ(uri, "/usb/a/music/t3");
  EXPECT_EQ(PslMediaPlaylistSeek(globalPsl, folder, PSL_TYPE_MUSIC, 5, 4, uri, sizeof uri), -3);
  EXPECT_EQ(PslMediaPlaylistGetItemAt(globalPsl, folder, PSL_TYPE_MUSIC, 5, 0, uri, 4), -4);
  EXPECT_STREQ(uri, "");
  EXPECT_EQ(PslMediaPlaylistCount(globalPsl, folder, PSL_TYPE_VIDEO, 5, &count), -3) << "type must match";

  source->fill_folder("/usb/a/music", 2, EntryKind::Music, "t");
  ASSERT_EQ(PslMediaPlaylistCurrent(globalPsl, folder, PSL_TYPE_MUSIC, 5, uri, sizeof uri, &index), 0);
  EXPECT_EQ(index, 1);
  ASSERT_EQ(PslMediaPlaylistCount(globalPsl, one, PSL_TYPE_MUSIC, 4, &count), 0);
  EXPECT_EQ(count, 0) << "the file went";

  ASSERT_EQ(PslMediaPlaylistAdd(globalPsl, custom, PSL_TYPE_MUSIC, 1, "x"), 0);
  ASSERT_EQ(PslMediaPlaylistAdd(globalPsl, custom, PSL_TYPE_MUSIC, 1, "y"), 0);
  EXPECT_EQ(PslMediaPlaylistAdd(globalPsl, folder, PSL_TYPE_MUSIC, 5, "y"), -3) << "only custom lists take entries";
  ASSERT_EQ(PslMediaPlaylistRemove(globalPsl, custom, PSL_TYPE_MUSIC, 1, "x"), 0);
  EXPECT_EQ(PslMediaPlaylistRemove(globalPsl, custom, PSL_TYPE_MUSIC, 1, "x"), -3);
  ASSERT_EQ(PslMediaPlaylistGetItemAt(globalPsl, custom, PSL_TYPE_MUSIC, 1, 0, uri, sizeof uri), 0);
  EXPECT_STREQ(uri, "y");
  EXPECT_EQ(PSLSIM_PlaylistsAlive(), 3);
  EXPECT_EQ(PslMediaPlaylistDestroy(globalPsl, custom, PSL_TYPE_MUSIC, 1), 0);
  EXPECT_EQ(PslMediaPlaylistDestroy(globalPsl, custom, PSL_TYPE_MUSIC, 1), -3);
  EXPECT_EQ(PSLSIM_PlaylistsAlive(), 2);
}

// A source that notes on which thread each folder is listed.
class ThreadNotingSource final : public platform::media::Source {
 public:
  explicit ThreadNotingSource(std::shared_ptr<platform::media::Source> inner) : inner_(std::move(inner)) {}
  std::vector<platform::media::Medium> media() override { return inner_->media(); }
  bool list(const std::string& folder_uri, std::vector<Entry>& entries) override {
    if (std::this_thread::get_id() == caller_) ++on_caller_;
    return inner_->list(folder_uri, entries);
  }
  std::atomic<int> on_caller_{0};
  const std::thread::id caller_ = std::this_thread::get_id();

 private:
  std::shared_ptr<platform::media::Source> inner_;
};

// A folder of a page is counted when the medium's reader reads the page:
// the caller converting it (each time the grid shows it, and when OK opens
// it) lists nothing, however many files it holds.
TEST_F(MediaBrowseTest, AFolderOfAPageIsCountedOnTheLibrarysThread) {
  source->fill_folder("/usb/a/dir", 3000, EntryKind::Picture, "photo");
  auto noting = std::make_shared<ThreadNotingSource>(source);
  platform::media::set_source(noting);
  PslMediaSetListCallback(nullptr, nullptr);
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 2, 0, 100), 0);
  platform::clock::advance_us(20000);
  std::vector<PslList> lists;
  PslMediaSetListCallback([](void* c, const PslList* l) { static_cast<std::vector<PslList>*>(c)->push_back(*l); },
                          &lists);
  EXPECT_EQ(PslMediaDispatch(globalPsl), 1);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].count, 2);
  const int before = noting->on_caller_.load();
  for (int look = 0; look < 3; ++look) {
    PslObject dir{};
    ASSERT_EQ(PslMediaConvertObject(globalPsl, lists[0].handle, 0, nullptr, &dir), 0);
    EXPECT_STREQ(dir.title, "dir");
    EXPECT_EQ(dir.count, 3000);
    PslMediaDeleteObject(globalPsl, dir.handle);
  }
  EXPECT_EQ(noting->on_caller_.load(), before) << "the caller listed a folder";
  PslMediaDeleteObjectList(globalPsl, lists[0].handle);
}

// A source whose folder reading waits until the test lets it go, as a slow
// disk does; it always lets go when it ends.
class GatedSource final : public platform::media::Source {
 public:
  explicit GatedSource(std::shared_ptr<platform::media::Source> inner) : inner_(std::move(inner)) {}
  ~GatedSource() override { Open(); }
  std::vector<platform::media::Medium> media() override { return inner_->media(); }
  bool list(const std::string& folder_uri, std::vector<Entry>& entries) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++reading_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    lock.unlock();
    const bool listed = inner_->list(folder_uri, entries);
    lock.lock();
    ++ended_;
    return listed;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Reading() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reading_;
  }
  int Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }

 private:
  std::shared_ptr<platform::media::Source> inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int reading_ = 0;
  int ended_ = 0;
};

// On the running set (its clock not stepped by hand), over a source whose
// reading waits for its gate.
class GatedBrowseTest : public MediaBrowseTest {
 protected:
  void SetUp() override {
    MediaBrowseTest::SetUp();
    platform::clock::set_manual(false);
    PSLSIM_SetBrowseDelay(0);
    gated = std::make_shared<GatedSource>(source);
    platform::media::set_source(gated);
  }
  void TearDown() override {
    // The medium's reader holds the source while it reads: let it go whatever failed.
    if (gated) gated->Open();
    MediaBrowseTest::TearDown();
  }
  // Asks for a folder and waits until the medium's reader reads it.
  void StartReading() {
    ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 3, 0, 100), 0);
    EXPECT_EQ(PslMediaDispatch(globalPsl), 0) << "the caller's thread does not wait for the reading";
    ASSERT_TRUE(TestSupport::eventually([&] { return gated->Reading() == 1; }));
  }

  std::shared_ptr<GatedSource> gated;
};

// The caller's thread never waits for a folder to be read: the answer due
// stays out of the dispatch until the medium's reader has read it, then the
// ready callback asks for the dispatch that hands it over whole.
TEST_F(GatedBrowseTest, AFolderIsReadOnTheLibrarysThreadWhileTheCallerGoesOn) {
  static std::atomic<int> readies{0};
  readies = 0;
  PslMediaSetReadyCallback([](void*) { ++readies; }, nullptr);

  StartReading();
  EXPECT_EQ(PslMediaDispatch(globalPsl), 0);
  // Nothing to wake for until the reading ends, or the medium has been
  // held up long enough to count as not answering.
  const int64_t due = PslMediaNextDue();
  EXPECT_GT(due, 0);
  EXPECT_LE(due, std::chrono::microseconds(platform::psl::kLongestPreparationWait).count());
  EXPECT_TRUE(answers.empty());

  gated->Open();
  ASSERT_TRUE(TestSupport::eventually([] { return readies.load() == 1; }));
  EXPECT_EQ(PslMediaNextDue(), 0);
  EXPECT_EQ(PslMediaDispatch(globalPsl), 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list.owner, &answers);
  EXPECT_EQ(answers[0].titles, (std::vector<std::string>{"dir", "film"}));
  EXPECT_EQ(PslMediaNextDue(), -1);
  PslMediaSetReadyCallback(nullptr, nullptr);
}

// Whether the thread `tid` of this process sleeps (in a wait).
bool Sleeps(pid_t tid) {
  if (tid == 0) return false;
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // "tid (name) S ...": the state follows the name, which may hold spaces.
  const auto name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

// A reset ends the library's reading of the old set's files before it
// returns: nothing of it may run into the next set, or into the process's
// exit while its statics are destroyed.
TEST_F(GatedBrowseTest, AResetReturnsOnlyOnceTheLibrarysThreadHasEndedItsWork) {
  StartReading();
  std::atomic<pid_t> resetter{0};
  std::atomic<bool> returned{false};
  int ended_at_reset = -1, started_at_reset = -1;
  std::thread resetting([&] {
    resetter = gettid();
    PSLSIM_Reset();
    ended_at_reset = gated->Ended();
    started_at_reset = gated->Reading();
    returned = true;
  });
  // The gate opens once the reset has returned or sleeps in its wait.
  EXPECT_TRUE(TestSupport::eventually([&] { return returned || Sleeps(resetter); }));
  gated->Open();
  resetting.join();
  // The folder, then each folder of its page, counted on the same thread.
  EXPECT_GE(ended_at_reset, 1);
  EXPECT_EQ(ended_at_reset, started_at_reset) << "the reset returned while the folder was still being read";
  EXPECT_TRUE(answers.empty()) << "the reset answers nothing it dropped";
  ASSERT_EQ(PslInit(), 0);
}

// A medium's root converted while its reader is busy with other work shows
// the entries it held when that reader last counted them, not an empty
// medium.
TEST_F(MediaBrowseTest, ARootConvertedWhileItsReaderIsBusyKeepsItsLastCount) {
  source->set_folder("/usb/a", {Make(EntryKind::Music, "song"), Make(EntryKind::Picture, "photo")});
  PslList media{};
  ASSERT_EQ(PslMediaGetMediumList(globalPsl, 0, &media), 0);
  PslObject root{};
  ASSERT_EQ(PslMediaConvertObject(globalPsl, media.handle, 0, nullptr, &root), 0);
  EXPECT_EQ(root.count, 2) << "counted on the medium's reader";
  PslMediaDeleteObject(globalPsl, root.handle);

  PSLSIM_HoldReader("/usb/a", 1);
  struct Release {
    ~Release() { PSLSIM_HoldReader("/usb/a", 0); }
  } release;
  ASSERT_EQ(PslMediaConvertObject(globalPsl, media.handle, 0, nullptr, &root), 0);
  EXPECT_EQ(root.count, 2) << "the count of the last listing, while the reader is held";
  PslMediaDeleteObject(globalPsl, root.handle);
  PslMediaDeleteObjectList(globalPsl, media.handle);
}

TEST_F(MediaBrowseTest, ALibraryThatIsNotRunningRefusesAndResetForgetsEverything) {
  ASSERT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 0, 0, 10), 0);
  PslHandle running = globalPsl;
  ASSERT_EQ(PslDeinit(), 0);
  PslList list{};
  EXPECT_EQ(PslMediaGetMediumList(running, 0, &list), -1);
  EXPECT_EQ(PslMediaRequestBrowse(running, &answers, medium, 0, 0, 10), -1);
  EXPECT_EQ(Pump(20), 0);
  PSLSIM_Reset();
  EXPECT_EQ(PSLSIM_PendingAnswers(), 0);
  EXPECT_EQ(PSLSIM_ObjectsAlive(), 0);
  EXPECT_EQ(PSLSIM_ObjectsCreated(), 0);
  PSLSIM_FailCall("PslMediaRequestBrowse", 5);
  ASSERT_EQ(PslInit(), 0);
  EXPECT_EQ(PslMediaRequestBrowse(globalPsl, &answers, medium, 0, 0, 10), 5);
  EXPECT_EQ(PSLSIM_PendingAnswers(), 0);
}

}  // namespace
}  // namespace MediaBrowseTests
