// Replays the loader's fuzzing corpus: every input the fuzzer kept must still
// satisfy the loader's rules, on the host's files and on the device in
// memory the fuzzer uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ScratchSet.h"
#include "fuzz/storage_load_check.h"
#include "platform/memory_medium.h"

namespace {

using LoadCorpus = ScratchSet;

TEST_F(LoadCorpus, EveryInputKeepsTheLoaderRules) {
  SafeFile::MemoryMedium device;
  for (SafeFile::Medium* medium : {&SafeFile::HostMedium(), static_cast<SafeFile::Medium*>(&device)}) {
    SafeFile::UseMedium(medium);
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TV_STORAGE_CORPUS)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ::testing::internal::CaptureStdout();
      std::string broken = StorageLoadCheck(bytes.data(), bytes.size());
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(broken, "") << entry.path();
      ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no corpus in " << TV_STORAGE_CORPUS;
  }
  SafeFile::UseMedium(nullptr);
}

}  // namespace
