// Replays the seed corpus of every fuzzed parser: each input the fuzzers
// kept, and each one that once showed a fault, must keep the parser's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/paths.h"

namespace {

// A target's preparation points the set paths at its scratch root for the
// fuzzer's whole run; a replay gives them back.
class CorpusReplay : public ::testing::TestWithParam<const fuzz::Target*> {
 protected:
  void TearDown() override { TV_SetSetRoot(nullptr); }
};

TEST_P(CorpusReplay, EveryInputKeepsTheRules) {
  const fuzz::Target& target = *GetParam();
  std::filesystem::path folder = std::filesystem::path(TV_FUZZ_CORPORA) / target.name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  target.prepare();
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target.check(bytes.data(), bytes.size()), "") << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no corpus in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         ::testing::Values(&fuzz::kEventRecordTarget, &fuzz::kEventObjectsTarget,
                                           &fuzz::kServiceCommandsTarget, &fuzz::kConsoleLinesTarget,
                                           &fuzz::kHostLinkKeysTarget, &fuzz::kFactoryCommandTarget,
                                           &fuzz::kFactoryMacTextTarget, &fuzz::kFactoryWlanFileTarget,
                                           &fuzz::kFileReaderTarget, &fuzz::kXmltvListingTarget,
                                           &fuzz::kMediaServersTarget, &fuzz::kMediaFieldsTarget),
                         [](const ::testing::TestParamInfo<const fuzz::Target*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
