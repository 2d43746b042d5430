// The media stand-in's readers over the sample media the project makes, and
// the damaged corpus that each reader must refuse.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavcodec/packet.h>
}

#include "platform/media_disks.h"
#include "platform/media_fields.h"
#include "platform/media_fit.h"
#include "platform/media_input.h"
#include "platform/media_read.h"
#include "platform/media_samples.h"
#include "platform/safe_file.h"
#include "tests/support/arrow_direction.h"
#include "tests/support/eventually.h"
#include "tests/support/hostile_media.h"
#include "tests/support/set_root.h"

namespace {

using platform::media::PictureSize;

class MediaFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TestSupport::ScratchSetRoot;
    ASSERT_TRUE(folder_->Make("media_files"));
    ASSERT_EQ(platform::media::WriteSampleMedia(folder_->path() + "/disk"), "");
    ASSERT_EQ(platform::media::WriteDamagedMedia(folder_->path() + "/damaged"), "");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string Disk(const std::string& name) { return folder_->path() + "/disk/" + name; }
  static std::string Damaged(const std::string& name) { return folder_->path() + "/damaged/" + name; }
  static TestSupport::ScratchSetRoot* folder_;
};
TestSupport::ScratchSetRoot* MediaFiles::folder_ = nullptr;

// The size is the picture's as shown, turned as its camera said.
TEST_F(MediaFiles, PicturesReportTheirShownSizeDateCameraOrientationAndThumbnail) {
  struct Case {
    const char* file;
    int width, height, orientation;
    const char* date;
    const char* model;
    bool thumbnail;
  } cases[] = {
      {"Photos/beach.jpg", 1600, 1200, 1, "2019-07-14T10:30:00", "ZC-100", true},
      {"Photos/tower.jpg", 1200, 1600, 6, "2019-07-14T10:30:00", "ZC-100", true},
      {"Photos/plain.jpg", 640, 480, 1, "", "", false},
      {"Photos/sunset.png", 800, 450, 1, "", "", false},
      {"Photos/Holiday/field.jpg", 1024, 768, 3, "2019-07-14T10:30:00", "ZC-100", true},
      {"Photos/Holiday/arrow6.jpg", 240, 320, 6, "2019-07-14T10:30:00", "ZC-100", true},
      {"Photos/Holiday/arrow8.jpg", 240, 320, 8, "2019-07-14T10:30:00", "ZC-100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PslPictureRecord record;
    ASSERT_TRUE(platform::media::ReadPictureRecord(Disk(c.file), &record));
    EXPECT_EQ(record.width, c.width);
    EXPECT_EQ(record.height, c.height);
    EXPECT_EQ(record.orientation, c.orientation);
    EXPECT_STREQ(record.date, c.date);
    EXPECT_STREQ(record.model, c.model);
    EXPECT_STREQ(record.make, c.model[0] ? "Zelk" : "");
    EXPECT_EQ(record.has_thumbnail != 0, c.thumbnail);
  }
}

TEST_F(MediaFiles, PicturesDecodeLetterBoxedIntoTheCanvasAndThumbnailsIntoTheGridCell) {
  struct Case {
    const char* file;
    PictureSize box, fitted;
  } cases[] = {
      {"Photos/beach.jpg", {960, 540}, {720, 540}},
      {"Photos/tower.jpg", {960, 540}, {405, 540}},
      {"Photos/Holiday/harbour.jpg", {960, 540}, {960, 540}},
      {"Photos/sunset.png", {960, 540}, {800, 450}},  // never enlarged
      {"Photos/plain.jpg", {160, 120}, {160, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::media::Pixels pixels;
    PictureSize original;
    ASSERT_TRUE(platform::media::DecodePicture(Disk(c.file), c.box, &pixels, &original));
    EXPECT_EQ(pixels.size, c.fitted);
    EXPECT_EQ(pixels.argb.size(), static_cast<size_t>(c.fitted.width) * c.fitted.height);
    // The pattern's top left corner is red: the decode kept orientation and colours.
    const std::uint32_t corner = pixels.argb[static_cast<size_t>(c.fitted.width) + c.fitted.width / 12];
    EXPECT_GT((corner >> 16) & 0xFF, 200u);
    EXPECT_LT(corner & 0xFF, 60u);
    // The thumbnail fills the cell as the picture would, whether it comes
    // from the camera's thumbnail or (plain.jpg, a PNG) from the picture.
    platform::media::Pixels thumbnail;
    ASSERT_TRUE(platform::media::DecodeThumbnail(Disk(c.file), {160, 120}, &thumbnail));
    EXPECT_EQ(thumbnail.size, platform::media::FitInto(original, {160, 120}));
  }
}

// Cameras store these on their side or upside down; the canvas, the grid's
// thumbnail and the reported size show them the way up their EXIF says.
TEST_F(MediaFiles, TurnedPhotosShowTheirArrowUpInTheCanvasAndTheThumbnail) {
  struct Case {
    const char* file;
    PictureSize shown;
  } cases[] = {{"Photos/Holiday/arrow3.jpg", {320, 240}},
               {"Photos/Holiday/arrow6.jpg", {240, 320}},
               {"Photos/Holiday/arrow8.jpg", {240, 320}}};
  auto direction = [](const platform::media::Pixels& p) {
    return TestSupport::ArrowDirection(
        [&p](int x, int y) { return p.argb[static_cast<size_t>(y) * p.size.width + x]; }, 0, 0, p.size.width,
        p.size.height);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::media::Pixels pixels;
    PictureSize original;
    ASSERT_TRUE(platform::media::DecodePicture(Disk(c.file), {960, 540}, &pixels, &original));
    EXPECT_EQ(original, c.shown);
    EXPECT_EQ(pixels.size, c.shown) << "never enlarged";
    EXPECT_EQ(direction(pixels), "up");
    ASSERT_TRUE(platform::media::DecodePicture(Disk(c.file), {120, 120}, &pixels, &original));
    EXPECT_EQ(pixels.size, platform::media::FitInto(c.shown, {120, 120})) << "fitted as shown";
    EXPECT_EQ(direction(pixels), "up");
    ASSERT_TRUE(platform::media::DecodeThumbnail(Disk(c.file), {160, 120}, &pixels));
    EXPECT_EQ(pixels.size, platform::media::FitInto(c.shown, {160, 120}));
    EXPECT_EQ(direction(pixels), "up");
  }
}

TEST_F(MediaFiles, MusicReportsItsTagsLengthAndCover) {
  struct Case {
    const char* file;
    const char* title;
    const char* artist;
    const char* year;
    const char* track;
    int seconds;
    bool cover;
  } cases[] = {
      {"Music/morning.wav", "Morning", "Sample Band", "2020", "1", 3, true},
      {"Music/evening.wav", "Évening", "Sample Band", "2020", "2", 5, false},
      {"Music/untagged.wav", "untagged", "", "", "", 2, false},
      // The accented folder's songs, one of each kind, tagged in UTF-8.
      {"Été/Café à Montréal.mp3", "Café à Montréal", "Les Testeurs Français", "2021", "1", 2, false},
      {"Été/chanson.ogg", "Chanson d'été", "Les Testeurs Français", "2021", "1", 2, false},
      {"Été/prélude.flac", "Prélude", "Les Testeurs Français", "2021", "1", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PslMusicRecord record;
    std::vector<std::uint8_t> cover;
    ASSERT_TRUE(platform::media::ReadMusicRecord(Disk(c.file), &record, &cover));
    EXPECT_STREQ(record.title, c.title);
    EXPECT_STREQ(record.artist, c.artist);
    EXPECT_STREQ(record.year, c.year);
    EXPECT_STREQ(record.track, c.track);
    EXPECT_EQ(record.length_seconds, c.seconds);
    EXPECT_EQ(record.has_cover != 0, c.cover);
    if (c.cover) {
      platform::media::Pixels pixels;
      EXPECT_TRUE(platform::media::DecodePictureBytes(cover, {100, 100}, &pixels, nullptr));
      EXPECT_EQ(pixels.size, (PictureSize{100, 100}));
    }
  }
}

TEST_F(MediaFiles, FilmsReportDurationSizeAndStreamsAndGiveFrames) {
  PslFilmRecord film;
  ASSERT_TRUE(platform::media::ReadFilmRecord(Disk("Movies/pattern.mkv"), &film));
  EXPECT_STREQ(film.title, "Test Pattern");
  EXPECT_NEAR(static_cast<double>(film.duration_ms), 2000.0, 150.0);
  EXPECT_EQ(film.width, 320);
  EXPECT_EQ(film.height, 240);
  EXPECT_EQ(film.video_codec, AV_CODEC_ID_MPEG4);
  ASSERT_EQ(film.audio_count, 2);
  EXPECT_EQ(film.audio_codecs[0], AV_CODEC_ID_MP2);
  EXPECT_EQ(film.audio_codecs[1], AV_CODEC_ID_AC3);
  ASSERT_EQ(film.subtitle_count, 1);
  EXPECT_EQ(film.subtitle_codecs[0], AV_CODEC_ID_SUBRIP);

  PslFilmRecord clip;
  ASSERT_TRUE(platform::media::ReadFilmRecord(Disk("Movies/clip.avi"), &clip));
  EXPECT_EQ(clip.audio_count, 0);
  EXPECT_EQ(clip.video_codec, AV_CODEC_ID_MJPEG);

  for (const char* file : {"Movies/pattern.mkv", "Movies/clip.avi"}) {
    platform::media::Pixels frame;
    ASSERT_TRUE(platform::media::DecodeFilmFrame(Disk(file), 500, {160, 160}, &frame)) << file;
    EXPECT_EQ(frame.size, (PictureSize{160, 120}));
  }
}

// A film's container is what its first bytes say, whatever its name.
TEST_F(MediaFiles, AFilmUnderAnotherContainersNameReadsAsUnderItsOwn) {
  const std::pair<const char*, const char*> renamed[] = {
      {"Movies/pattern.mkv", "pattern.avi"}, {"Movies/pattern.mkv", "pattern.mp4"}, {"Movies/clip.avi", "clip.mkv"},
      {"Movies/clip.avi", "clip.mov"},       {"Movies/clip.avi", "clip"},
  };
  // The copies stand in a folder of their own, gone with the test.
  const std::string folder = Disk("renamed_films");
  std::filesystem::create_directories(folder);
  for (const auto& [original, name] : renamed) {
    SCOPED_TRACE(name);
    const std::string copy = folder + "/" + name;
    std::filesystem::copy_file(Disk(original), copy, std::filesystem::copy_options::overwrite_existing);
    PslFilmRecord expected, read;
    ASSERT_TRUE(platform::media::ReadFilmRecord(Disk(original), &expected));
    ASSERT_TRUE(platform::media::ReadFilmRecord(copy, &read));
    EXPECT_EQ(read.duration_ms, expected.duration_ms);
    EXPECT_EQ(read.video_codec, expected.video_codec);
    EXPECT_EQ(read.width, expected.width);
    EXPECT_EQ(read.audio_count, expected.audio_count);
    EXPECT_EQ(read.subtitle_count, expected.subtitle_count);
    EXPECT_STREQ(read.title, expected.title);
    platform::media::Pixels frame;
    EXPECT_TRUE(platform::media::DecodeFilmFrame(copy, 500, {160, 160}, &frame));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(MediaFiles, ListingTellsKindsByExtensionAndFirstBytes) {
  using platform::media::FileKind;
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Photos/beach.jpg")), FileKind::Picture);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Music/morning.wav")), FileKind::Music);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Movies/pattern.mkv")), FileKind::Video);
  // A film renamed .jpg is still a film; text with a picture's name stays a picture that fails.
  std::filesystem::copy_file(Disk("Movies/pattern.mkv"), Disk("renamed.jpg"));
  EXPECT_EQ(platform::media::ClassifyFile(Disk("renamed.jpg")), FileKind::Video);
  EXPECT_EQ(platform::media::ClassifyFile(Damaged("text.png")), FileKind::Picture);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Photos")), FileKind::Other);
  // Every song TagLib reads is music, whatever its container; a film named
  // as a song of a container that holds films too is a song, one named as
  // an MP3 stays a film.
  for (const char* song : {"Été/Café à Montréal.mp3", "Été/chanson.ogg", "Été/prélude.flac"})
    EXPECT_EQ(platform::media::ClassifyFile(Disk(song)), FileKind::Music) << song;
  std::filesystem::copy_file(Disk("Été/chanson.ogg"), Disk("chanson.oga"));
  std::filesystem::copy_file(Disk("Movies/pattern.mkv"), Disk("film.flac"));
  std::filesystem::copy_file(Disk("Movies/pattern.mkv"), Disk("film.mp3"));
  EXPECT_EQ(platform::media::ClassifyFile(Disk("chanson.oga")), FileKind::Music);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("film.flac")), FileKind::Video);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("film.mp3")), FileKind::Video);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Été/Le film d'été.mkv")), FileKind::Video);
  EXPECT_EQ(platform::media::ClassifyFile(Disk("Été/日本.jpg")), FileKind::Picture);
}

// How long a refusal takes is bench_media's to measure (RefuseADamagedFilm);
// what each reader may read of such a film is bounded below.
TEST_F(MediaFiles, EveryDamagedFileIsRefused) {
  using platform::media::FileKind;
  // Films whose head names a container over zeros, whose container
  // declares a block of hundreds of MB, or that have 200 picture tracks.
  for (const char* name : TestSupport::kSmallHostileFilms)
    ASSERT_EQ(TestSupport::WriteHostileFile(folder_->path() + "/damaged", name), "");
  int refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_->path() + "/damaged")) {
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    // Each file goes to the reader its name and first bytes choose, as a
    // listing would send it.
    switch (platform::media::ClassifyFile(path)) {
      case FileKind::Picture: {
        PslPictureRecord picture;
        platform::media::Pixels pixels;
        PictureSize original;
        EXPECT_FALSE(platform::media::ReadPictureRecord(path, &picture));
        EXPECT_FALSE(platform::media::DecodePicture(path, {960, 540}, &pixels, &original));
        EXPECT_FALSE(platform::media::DecodeThumbnail(path, {160, 120}, &pixels));
        break;
      }
      case FileKind::Music: {
        PslMusicRecord music;
        EXPECT_FALSE(platform::media::ReadMusicRecord(path, &music, nullptr));
        break;
      }
      case FileKind::Video: {
        PslFilmRecord film;
        platform::media::Pixels frame;
        // A truncated film still has its streams; it has no frame past its cut.
        if (platform::media::ReadFilmRecord(path, &film)) {
          EXPECT_EQ(entry.path().filename(), "truncated.mkv");
          EXPECT_FALSE(platform::media::DecodeFilmFrame(path, 1900, {160, 120}, &frame));
        }
        break;
      }
      default:
        // Only a song that is none is left out of a listing.
        EXPECT_EQ(entry.path().extension(), ".mp3");
    }
    ++refused;
  }
  EXPECT_GE(refused, 13);
}

// The host's files, with the bytes read from them counted.
class CountedFiles final : public SafeFile::Medium {
 public:
  std::int64_t bytes = 0;

  int Open(const char* path, int flags, mode_t mode) override { return host_.Open(path, flags, mode); }
  ssize_t Read(int fd, void* bytes_read, size_t size) override { return Counted(host_.Read(fd, bytes_read, size)); }
  ssize_t ReadAt(int fd, void* bytes_read, size_t size, off_t offset) override {
    return Counted(host_.ReadAt(fd, bytes_read, size, offset));
  }
  ssize_t Write(int fd, const void* data, size_t size) override { return host_.Write(fd, data, size); }
  int Stat(int fd, struct stat* status) override { return host_.Stat(fd, status); }
  int LookAt(const char* path, struct stat* status) override { return host_.LookAt(path, status); }
  int Truncate(int fd, off_t size) override { return host_.Truncate(fd, size); }
  int Sync(int fd) override { return host_.Sync(fd); }
  int Close(int fd) override { return host_.Close(fd); }
  int Rename(const char* from, const char* to) override { return host_.Rename(from, to); }
  int Unlink(const char* path) override { return host_.Unlink(path); }

 private:
  ssize_t Counted(ssize_t got) {
    if (got > 0) bytes += got;
    return got;
  }
  SafeFile::Medium& host_ = SafeFile::HostMedium();
};

// Counts under the readers for its lifetime, however the test ends.
struct CountedFilesInUse {
  CountedFilesInUse() { SafeFile::UseMedium(&files); }
  ~CountedFilesInUse() { SafeFile::UseMedium(nullptr); }
  CountedFilesInUse(const CountedFilesInUse&) = delete;
  CountedFilesInUse& operator=(const CountedFilesInUse&) = delete;
  CountedFiles files;
};

// A film whose head names a container over zeros is walked no further than
// an opening may read, however its container's reader takes the zeros and
// whether or not the probe is tried after it: so are the films that declare
// blocks of hundreds of MB or carry hundreds of tracks. The player opens films without a clock; with
// the clock of a preview spent, nothing is read past the head.
TEST_F(MediaFiles, AHostileFilmIsRefusedWithinTheOpeningsBytesAndTime) {
  const std::string folder = folder_->path() + "/hostile_films/";
  for (const char* name : TestSupport::kSmallHostileFilms) {
    SCOPED_TRACE(name);
    ASSERT_EQ(TestSupport::WriteHostileFile(folder, name), "");
    CountedFilesInUse counted;
    platform::media::FilmInput film;
    EXPECT_FALSE(film.open(folder + name));
    EXPECT_LE(counted.files.bytes, platform::media::kFilmOpeningBytes + 64);
    counted.files.bytes = 0;
    PslFilmRecord record;
    EXPECT_FALSE(platform::media::ReadFilmRecord(folder + name, &record, 0));
    EXPECT_LE(counted.files.bytes, 64);
  }
  std::filesystem::remove_all(folder);
}

// A film copied in part over a file made at its full size: its streams are
// there, its packets up to the cut, then zeros to 2 GB. Reading on past the
// cut ends the film there, with no more read than one step may take.
TEST_F(MediaFiles, AFilmCutShortBeforeZerosEndsAtTheCut) {
  const std::string folder = folder_->path() + "/cut_films/";
  std::filesystem::create_directories(folder);
  for (const char* sample : {"Movies/clip.avi", "Movies/pattern.mkv"}) {
    SCOPED_TRACE(sample);
    std::ifstream whole(Disk(sample), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    const std::string cut = folder + std::filesystem::path(sample).filename().string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::filesystem::resize_file(cut, 2ULL << 30);
    CountedFilesInUse counted;
    platform::media::FilmInput film;
    ASSERT_TRUE(film.open(cut));
    AVPacket* packet = av_packet_alloc();
    int packets = 0;
    while (film.read_packet(packet) >= 0) {
      ++packets;
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    EXPECT_GT(packets, 0);
    // The opening, the steps through the film's own bytes and one over the
    // zeros: nothing like the 2 GB.
    EXPECT_LE(counted.files.bytes, platform::media::kFilmOpeningBytes + 2 * platform::media::kFilmStepBytes);
  }
  std::filesystem::remove_all(folder);
}

// How many readers take the file at `path`, each run in a child process so
// that one that waits for ever (a FIFO holds its reader until someone
// writes) fails the test instead of holding it: -1 when they did not all
// return within the patience.
int ReadersTaking(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    PslPictureRecord picture;
    PslMusicRecord music;
    PslFilmRecord film;
    platform::media::Pixels pixels;
    PictureSize original;
    std::vector<std::uint8_t> cover;
    platform::media::ClassifyFile(path);
    _exit(platform::media::ReadPictureRecord(path, &picture) +
          platform::media::DecodePicture(path, {960, 540}, &pixels, &original) +
          platform::media::DecodeThumbnail(path, {160, 120}, &pixels) +
          platform::media::ReadMusicRecord(path, &music, &cover) + platform::media::ReadFilmRecord(path, &film) +
          platform::media::DecodeFilmFrame(path, 0, {160, 120}, &pixels));
  }
  if (child < 0) return -1;
  int status = 0;
  if (TestSupport::eventually([&] { return waitpid(child, &status, WNOHANG) == child; }))
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

// A FIFO named like a picture, a song or a film is refused by every reader
// at once, without waiting for a writer; so is a film that names one.
TEST_F(MediaFiles, AFifoNamedLikeMediaIsRefusedWithoutWaitingForAWriter) {
  for (const char* name : {"pipe.jpg", "pipe.png", "pipe.mp3", "pipe.wav", "pipe.mkv", "pipe.avi"}) {
    const std::string path = Disk(name);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ASSERT_EQ(ReadersTaking(path), 0) << name << ": -1 when a reader waited for a writer";
  }
  std::ofstream(Disk("list.mkv")) << "ffconcat version 1.0\nfile pipe.avi\n";
  EXPECT_EQ(ReadersTaking(Disk("list.mkv")), 0) << "a concat list naming the FIFO";
}

// Small files that claim far more than a set decodes are unsupported, as
// damaged ones are, where the claim is read: the pixels a PNG decodes to,
// the coefficients a progressive JPEG keeps, a film's frames, a song's
// tags. Pictures within the bounds, large ones too, still decode.
TEST_F(MediaFiles, DecompressionBombsAreUnsupportedAndLargePicturesStillDecode) {
  const std::string hostile = folder_->path() + "/hostile/";
  ASSERT_EQ(TestSupport::WriteHostileMedia(hostile), "");
  platform::media::Pixels pixels;
  PictureSize original;
  for (const char* name : {"bomb.png", "bomb.jpg"}) {
    SCOPED_TRACE(name);
    PslPictureRecord record;
    // Its header is read: the list shows the size it claims.
    ASSERT_TRUE(platform::media::ReadPictureRecord(hostile + name, &record));
    EXPECT_GE(record.width, 8192);
    EXPECT_FALSE(platform::media::DecodePicture(hostile + name, {960, 540}, &pixels, &original));
    EXPECT_FALSE(platform::media::DecodeThumbnail(hostile + name, {160, 120}, &pixels));
  }
  PslFilmRecord film;
  EXPECT_FALSE(platform::media::ReadFilmRecord(hostile + "bomb.avi", &film));
  EXPECT_FALSE(platform::media::DecodeFilmFrame(hostile + "bomb.avi", 0, {160, 120}, &pixels));
  PslMusicRecord song;
  std::vector<std::uint8_t> cover;
  EXPECT_FALSE(platform::media::ReadMusicRecord(hostile + "bomb.mp3", &song, &cover));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(platform::media::ReadMediaFile(hostile + "bomb.png", 1 << 20, &png));
  EXPECT_FALSE(platform::media::DecodePictureBytes(png, {120, 120}, &pixels, nullptr)) << "as a song's cover";

  struct Case {
    const char* name;
    std::string (*write)(const std::string&, int, int);
    PictureSize size, fitted;
  } cases[] = {
      {"camera.jpg", [](const std::string& p, int w, int h) { return platform::media::WriteSampleJpeg(p, w, h, 1, true); },
       {4000, 3000}, {720, 540}},
      {"progressive.jpg", TestSupport::WriteProgressiveJpeg, {3000, 2000}, {810, 540}},
      {"screen.png", TestSupport::WriteBlackPng, {3840, 2160}, {960, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.write(hostile + c.name, c.size.width, c.size.height), "");
    ASSERT_TRUE(platform::media::DecodePicture(hostile + c.name, {960, 540}, &pixels, &original));
    EXPECT_EQ(original, c.size);
    EXPECT_EQ(pixels.size, c.fitted);
    EXPECT_TRUE(platform::media::DecodeThumbnail(hostile + c.name, {160, 120}, &pixels));
  }
}

TEST(MediaFit, FitsKeepProportionsAndStayInTheBox) {
  using platform::media::FitInto;
  struct Case {
    PictureSize picture, box, fitted;
  } cases[] = {
      {{4000, 3000}, {960, 540}, {720, 540}},  {{1920, 1080}, {960, 540}, {960, 540}},
      {{1080, 1920}, {960, 540}, {304, 540}},  {{100, 50}, {960, 540}, {100, 50}},
      {{16384, 1}, {960, 540}, {960, 1}},      {{0, 10}, {960, 540}, {0, 0}},
      {{10, 10}, {0, 540}, {0, 0}},            {{INT32_MAX, INT32_MAX}, {960, 540}, {540, 540}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitInto(c.picture, c.box), c.fitted) << c.picture.width << "x" << c.picture.height;
  EXPECT_EQ(platform::media::JpegScaleDenominator({4000, 3000}, {720, 540}), 4);
  EXPECT_EQ(platform::media::JpegScaleDenominator({800, 600}, {720, 540}), 1);
  EXPECT_EQ(platform::media::JpegScaleDenominator({8000, 6000}, {160, 120}), 8);
  EXPECT_EQ(platform::media::Turned({4, 3}, 90), (PictureSize{3, 4}));
  EXPECT_EQ(platform::media::Turned({4, 3}, -270), (PictureSize{3, 4}));
  EXPECT_EQ(platform::media::Turned({4, 3}, 180), (PictureSize{4, 3}));
  EXPECT_EQ(platform::media::Turned({4, 3}, 45), (PictureSize{}));
}

TEST(MediaFields, DecoderTextsAreCleanedAndDatesChecked) {
  struct Case {
    const char* exif;
    const char* record;
  } dates[] = {{"2019:07:14 10:30:00", "2019-07-14T10:30:00"}, {"2020:02:29 00:00:00", "2020-02-29T00:00:00"},
               {"2019:02:29 00:00:00", ""}, {"2019:13:01 00:00:00", ""}, {"    :  :     :  :  ", ""},
               {"2019:07:14 10:30", ""}, {"2019-07-14 10:30:00\0", "2019-07-14T10:30:00"}};
  for (const auto& d : dates) EXPECT_EQ(platform::media::RecordDate(d.exif), d.record) << d.exif;

  char field[8];
  platform::media::CopyField(field, sizeof field, "ab\x01\ncd\xffXYZé");  // é would not fit whole
  EXPECT_STREQ(field, "abcdXYZ");
  platform::media::CopyField(field, sizeof field, std::string_view("a\0b", 3));
  EXPECT_STREQ(field, "ab");

  PslMusicRecord music;
  platform::media::MusicFields tags;
  tags.year = 123456;
  tags.track = -3;
  tags.length_seconds = 1LL << 40;
  platform::media::MapMusic(tags, "/x/Song Title.mp3", &music);
  EXPECT_STREQ(music.title, "Song Title");
  EXPECT_STREQ(music.year, "");
  EXPECT_STREQ(music.track, "");
  EXPECT_EQ(music.length_seconds, 0);

  EXPECT_EQ(platform::media::DurationMs(90000 * 3, 1, 90000), 3000);
  EXPECT_EQ(platform::media::DurationMs(INT64_MAX, INT64_MAX, 1), -1);
  EXPECT_EQ(platform::media::DurationMs(5, 1, 0), -1);
  PslFilmRecord film;
  platform::media::FilmFields streams;
  for (int i = 0; i < 12; ++i) streams.streams.push_back({platform::media::StreamKind::Audio, 100 + i, 0, 0});
  platform::media::MapFilm(streams, "f.mkv", &film);
  EXPECT_EQ(film.audio_count, 12);
  EXPECT_EQ(film.audio_codecs[PSL_MAX_STREAMS - 1], 100 + PSL_MAX_STREAMS - 1);
}

}  // namespace

namespace {

TEST(MediaSampleDisk, IsWrittenOnceBesideTheRecordersDisk) {
  TestSupport::ScratchSetRoot root;
  ASSERT_TRUE(root.Make("sample_disk"));
  root.Use();
  ASSERT_EQ(platform::media::EnsureSampleDisk(), "");
  const std::string photos = root.path() + "/mnt/removable/usbb/Photos";
  ASSERT_TRUE(std::filesystem::exists(photos + "/beach.jpg"));
  EXPECT_FALSE(std::filesystem::exists(root.path() + "/mnt/removable/usba"));
  // What the viewer changed on the disk stays at the next start.
  std::filesystem::remove(photos + "/beach.jpg");
  ASSERT_EQ(platform::media::EnsureSampleDisk(), "");
  EXPECT_FALSE(std::filesystem::exists(photos + "/beach.jpg"));
}

// The samples are made once in a process and written out again: every disk
// gets the whole set, byte for byte, whatever became of a disk written before.
TEST(MediaSampleDisk, EveryDiskGetsTheSameFilesWhateverBecameOfAnEarlierOne) {
  TestSupport::ScratchSetRoot root;
  ASSERT_TRUE(root.Make("sample_disks"));
  namespace fs = std::filesystem;
  auto files = [](const std::string& disk) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(disk))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        found[fs::relative(entry.path(), disk).string()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    return found;
  };
  const std::string first = root.path() + "/first", second = root.path() + "/second", third = root.path() + "/third";
  ASSERT_EQ(platform::media::WriteSampleMedia(first), "");
  const auto written = files(first);
  ASSERT_EQ(written.size(), 19u);
  EXPECT_TRUE(written.count("Photos/Holiday/harbour.jpg") && written.count("Music/evening.wav") &&
              written.count("Movies/pattern.mkv"));
  // Damaged and removed: the next disks do not take it from there.
  std::ofstream(first + "/Photos/beach.jpg", std::ios::trunc) << "scribbled";
  fs::remove_all(first + "/Movies");
  ASSERT_EQ(platform::media::WriteSampleMedia(second), "");
  EXPECT_EQ(files(second), written);
  fs::remove_all(first);
  ASSERT_EQ(platform::media::WriteSampleMedia(third), "");
  EXPECT_EQ(files(third), written);
}

}  // namespace
