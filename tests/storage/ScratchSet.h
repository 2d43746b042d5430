// A fresh set root in a scratch directory for each test, and small file helpers
// on set paths.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"

class ScratchSet : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvset-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    TV_SetSetRoot(root_.c_str());
  }
  void TearDown() override {
    TV_SetSetRoot(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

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

  std::string root_;
};
