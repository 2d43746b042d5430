// A fresh set root in a scratch directory for each test, and small file helpers
// on set paths.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "storage/storageFunction.h"
#include "tests/support/set_root.h"

// The store's file and its backup on the set.
inline const char* const kFile = "/mnt/nvram/APP_NVRAM.dat";
inline const char* const kBackup = "/mnt/nvram/APP_NVRAM.dat.bakup";

// A store text with the checksum the store appends to it.
inline std::string WithFcs(const std::string& text) {
  uint16_t fcs = CalculateChecksum(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  return text + static_cast<char>(fcs & 0xFF) + static_cast<char>(fcs >> 8);
}

class ScratchSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(set_.Make());
    set_.Use();
    root_ = set_.path();
  }
  void TearDown() override { set_.Remove(); }

  std::string Host(const std::string& setPath) const {
    char host[PATH_MAX];
    EXPECT_EQ(TV_MapSetPath(setPath.c_str(), host, sizeof host), 0) << setPath;
    return host;
  }
  void WriteBytes(const std::string& setPath, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(setPath)).parent_path());
    std::ofstream(Host(setPath), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadBytes(const std::string& setPath) const {
    std::ifstream in(Host(setPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& setPath) const { return std::filesystem::exists(Host(setPath)); }

  TestSupport::ScratchSetRoot set_;
  std::string root_;
};
