#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "layout_check.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Layout, ProductIncludesFollowTheLayersAndTheUnitGraph) {
  std::ifstream in(TV_LAYOUT_MAP);
  ASSERT_TRUE(in) << TV_LAYOUT_MAP;
  std::stringstream text;
  text << in.rdbuf();
  Layout::Tree tree;
  tree.Targets = Layout::ReadTargets(text.str(), TV_SOURCE_DIR);
  tree.Files = Layout::ReadFiles(TV_SOURCE_DIR);
  ASSERT_TRUE(tree.Targets.count("unit_Core") && tree.Targets.count("shell"));
  ASSERT_GT(tree.Files.count("units/Core/View.cpp"), 0u);
  std::vector<std::string> violations = Layout::Violations(tree);
  EXPECT_TRUE(violations.empty()) << Join(violations);
}

// A small tree: Low is below High, which links it.
Layout::Tree SmallTree() {
  const char* targets =
      "target unit_Low\nsource /src/units/Low/Low.cpp\nlink ewruntime\n"
      "target unit_Mid\nsource /src/units/Mid/Mid.cpp\nlink unit_Low\n"
      "target unit_High\nsource /src/units/High/High.cpp\nsource /src/units/Low/LowTop.cpp\nlink unit_Mid\n"
      "target ewruntime\nsource /src/runtime/ewobject.cpp\n";
  Layout::Tree tree;
  tree.Targets = Layout::ReadTargets(targets, "/src");
  return tree;
}

TEST(Layout, ReportsEachBrokenRule) {
  struct Case {
    const char* file;
    const char* include;
    const char* expected;  // empty: allowed
  } cases[] = {
      {"runtime/ewobject.cpp", "platform/xpm.h", ""},
      {"runtime/ewobject.cpp", "ge/GenBitmap.h", "runtime may not use ge"},
      {"ge/GenBitmap.cpp", "storage/storageEntry.h", "ge may not use storage"},
      {"platform/xpm.cpp", "apps/keys.h", "platform may not use apps"},
      {"units/Low/Low.cpp", "apps/keys.h", "units may not use apps"},
      {"factory/factory_command.cpp", "units/Low/Low.h", ""},
      {"apps/keys.cpp", "factory/factory_command.h", ""},
      {"units/High/High.cpp", "units/Low/Low.h", ""},          // through Mid
      {"units/Mid/Mid.h", "units/High/High.h", "unit_Mid does not link unit_High"},
      {"units/Low/Low.cpp", "units/Mid/Mid.h", "unit_Low does not link unit_Mid"},
      {"units/Low/Low.cpp", "units/Low/LowTop.h", "unit_Low does not link unit_High"},  // owned by its source
      {"units/Low/Low.cpp", "StringsStrings.h", ""},          // generated, beside the build
  };
  for (const Case& c : cases) {
    Layout::Tree tree = SmallTree();
    tree.Files[c.file] = std::string("// a file\n#include <vector>\n#include \"") + c.include + "\"\n";
    std::string found = Join(Layout::Violations(tree));
    if (*c.expected) {
      EXPECT_NE(found.find(std::string(c.file) + ":3: " + c.expected), std::string::npos)
          << c.file << " including " << c.include << ":\n" << found;
    } else {
      EXPECT_EQ(found, "") << c.file << " including " << c.include;
    }
  }
}

TEST(Layout, ReportsACycleAmongTheUnitLibraries) {
  Layout::Tree tree = SmallTree();
  EXPECT_TRUE(Layout::Violations(tree).empty());
  tree.Targets["unit_Low"].Links.insert("unit_High");
  std::string found = Join(Layout::Violations(tree));
  EXPECT_NE(found.find("cycle: "), std::string::npos) << found;
  EXPECT_NE(found.find("unit_High"), std::string::npos) << found;
}

}  // namespace
