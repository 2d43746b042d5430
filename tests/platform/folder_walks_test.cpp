// Every walk of a folder the set makes, on a disk whose read of a folder
// fails part-way with EIO, as a failing or half-pulled USB disk does: the
// walk ends with what it read, no thread ends and the set goes on; a media
// list says that its medium cannot be read.
#include <gtest/gtest.h>

#include <errno.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/disk_tools_internal.h"
#include "platform/factory_board.h"
#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/recording_internal.h"
#include "platform/set_root.h"
#include "platform/xpm_disk_tools.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_usb.h"
#include "platform_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/faulty_files.h"

namespace {

namespace fs = std::filesystem;

class FolderWalks : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    PslMediaSetListCallback([](void* c, const PslList* l) { static_cast<std::vector<PslList>*>(c)->push_back(*l); },
                            &lists_);
  }
  void TearDown() override {
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    SimulatedSet::TearDown();
  }

  // A folder of the set with `count` small files (or folders) in it, changed
  // long ago, as a folder a viewer comes to is.
  std::string Fill(const std::string& set_folder, int count, const char* name, bool folders = false) {
    const std::string host = platform::set_path(set_folder);
    fs::create_directories(host);
    for (int i = 0; i < count; ++i) {
      char file[64];
      std::snprintf(file, sizeof file, name, i);
      if (folders) {
        fs::create_directories(host + "/" + file);
      } else {
        std::ofstream(host + "/" + file) << "not a picture at all";
      }
    }
    fs::last_write_time(host, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return host;
  }

  // The object of a medium's entry, by the titles on the way to it.
  std::uint32_t Object(const std::vector<std::string>& path) {
    PslList media{};
    EXPECT_EQ(PslMediaGetMediumList(globalPsl, 0, &media), 0);
    std::uint32_t found = 0;
    for (int i = 0; i < media.count && !found; ++i) {
      PslObject medium{};
      EXPECT_EQ(PslMediaConvertObject(globalPsl, media.handle, i, nullptr, &medium), 0);
      if (path[0] == medium.title) found = medium.handle;
    }
    PslMediaDeleteObjectList(globalPsl, media.handle);
    for (std::size_t step = 1; step < path.size() && found; ++step) {
      const PslList list = Browse(found);
      found = 0;
      for (int i = 0; i < list.count; ++i) {
        PslObject entry{};
        EXPECT_EQ(PslMediaConvertObject(globalPsl, list.handle, i, nullptr, &entry), 0);
        if (path[step] == entry.title) found = entry.handle;
      }
      PslMediaDeleteObjectList(globalPsl, list.handle);
    }
    return found;
  }

  // The answer to a browse of a folder, as the GUI gets it.
  PslList Browse(std::uint32_t folder) {
    lists_.clear();
    EXPECT_EQ(PslMediaRequestBrowse(globalPsl, this, folder, 0, 0, 256), 0);
    EXPECT_TRUE(TestSupport::eventually([&] {
      PslMediaDispatch(globalPsl);
      return !lists_.empty();
    }));
    return lists_.empty() ? PslList{} : lists_.front();
  }

  static std::string Told(const PslList& list) {
    const char* state = list.state == PSL_LIST_CUT_SHORT ? "cut short" : list.state == PSL_LIST_WAITING ? "waiting" : "whole";
    return std::string(state) + ", " + std::to_string(list.count);
  }

  std::vector<PslList> lists_;
};

TEST_F(FolderWalks, AFolderReadThatFailsPartWayEndsOnlyThatWalk) {
  Fill("/mnt/removable/usba/Shots", 8, "shot%d.jpg");
  Fill("/mnt/removable/usba/Kept", 8, "kept%d.jpg");
  Fill("/mnt/removable/usba", 4, "Folder%d", true);
  Fill("/mnt/removable/usbb", 5, "Top%d", true);
  Fill("/mnt/removable/usbc", 1, "Films", true);
  Fill("/mnt/removable/usbd", 1, "Songs", true);
  const std::uint32_t shots = Object({"usba", "Shots"});
  const std::uint32_t kept = Object({"usba", "Kept"});
  ASSERT_NE(shots, 0u);
  ASSERT_NE(kept, 0u);
  ASSERT_EQ(Told(Browse(kept)), "whole, 8") << "listed once while the disk reads";
  struct Case {
    const char* walk;
    const char* operation;  // of the file layer that fails: "readdir" the fourth read, "opendir" the opening
    const char* folder;     // the set path whose read fails
    bool changed;           // since it was listed: not looked at again, read afresh
    std::function<std::string()> run;
    const char* result;
  } cases[] = {
      {"a disk's folder browsed", "readdir", "/mnt/removable/usba/Shots", true, [&] { return Told(Browse(shots)); },
       "cut short, 3"},
      {"a disk's folder that cannot be opened", "opendir", "/mnt/removable/usba/Shots", true,
       [&] { return Told(Browse(shots)); }, "cut short, 0"},
      {"a disk's kept folder looked at again", "readdir", "/mnt/removable/usba/Kept", false,
       [&] { return Told(Browse(kept)); }, "whole, 8"},
      {"a disk's top folders for the console", "readdir", "/mnt/removable/usbb", true,
       [] {
         char text[256];
         return std::to_string(PSLSIM_MediumTopEntries("/mnt/removable/usbb", text, sizeof text));
       },
       "-3"},
      {"the USB mount points", "readdir", "/mnt/removable", false,
       [] {
         int devices = 0, count = 0;
         char first[XPM_USB_PATH_SIZE], second[XPM_USB_PATH_SIZE];
         const int status = XPM_Get_USB_MountPoint_Count(&devices, &count, first, second);
         return std::to_string(status) + (count < 4 ? ", fewer" : ", all");
       },
       "0, fewer"},
      {"an upgrade looked for on a disk put in", "readdir", "/mnt/removable/usba", false,
       [] { return std::to_string(XPMSIM_InsertUSBMedium("usba")); }, "0"},
      {"the recording disks", "readdir", "/mnt/removable", false,
       [] { return recording::Disks().size() < 4 ? "fewer" : "all"; }, "fewer"},
      {"a disk's free space", "readdir", "/mnt/removable/usba", false,
       [] {
         std::lock_guard<std::recursive_mutex> lock(lineup::Lock());
         std::uint32_t total = 0, free = 0;
         return std::string(disk_tools::Space(recording::MountedDisk().c_str(), &total, &free) ? "told" : "not told");
       },
       "told"},
      {"the disks' recordings taken in", "readdir", "/mnt/removable", false,
       [] { return std::to_string(DBSIM_LoadRecords(nullptr, nullptr, 0)); }, "0"},
      {"a disk's recordings tidied", "readdir", "/mnt/removable/usba", false,
       [] {
         // A disk taken in is tidied at the records' next use.
         const int loaded = DBSIM_LoadRecords(nullptr, nullptr, 0);
         int32_t recorded = 0;
         DBSIM_ShowCounts(&recorded);
         return std::to_string(loaded);
       },
       "0"},
      {"the factory's ls", "readdir", "/mnt/removable/usba", false,
       [] {
         FILE* listed = BCM_syscall_popen("ls /mnt/removable/usba", "r");
         if (!listed) return std::string("refused");
         int lines = 0;
         for (int c = std::fgetc(listed); c != EOF; c = std::fgetc(listed)) lines += c == '\n';
         BCM_syscall_pclose(listed);
         return std::to_string(lines);
       },
       "3"},
      {"a disk erased by its format", "readdir", "/mnt/removable/usba", false,
       [] {
         const int started = XPM_USB_Format_Start();
         XPMSIM_Pump(XPMSIM_DISK_FORMAT_MS);
         return std::to_string(started);
       },
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    const std::string folder = platform::set_path(c.folder);
    if (c.changed) std::ofstream(folder + "/new.jpg") << "a picture come since";
    TestSupport::FaultyFilesInUse disk;
    disk.files.Watch(folder);
    // The folder exactly, not the folders below it.
    const bool fourth = std::string(c.operation) == "readdir";
    disk.files.Fail(c.operation, folder, EIO, 1, fourth ? 3 : 0);
    EXPECT_EQ(c.run(), c.result);
    int reads = 0;
    for (const std::string& call : disk.files.Calls()) reads += call.rfind(std::string(c.operation) + " " + folder, 0) == 0;
    EXPECT_GE(reads, fourth ? 3 : 0) << "the walk went through the file layer";
  }
  // The set goes on: its readers read what still reads.
  const std::uint32_t films = Object({"usbc"});
  ASSERT_NE(films, 0u);
  EXPECT_EQ(Told(Browse(films)), "whole, 1");
}

}  // namespace
