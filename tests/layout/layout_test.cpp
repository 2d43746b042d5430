/*
 * Runs the layout rules on the real source tree, where a violation fails the test, and on small
 * made-up trees that show the rules do report what they should. The rule tests start from
 * SmallTree, which breaks no rule, change a few entries and look for the expected text in the
 * joined violations. The two CMake readers are also fed text written in the test itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "layout_check.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
  // Each line ends in a newline and no lines give an empty string, so comparing with "" means no
  // violation at all.
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string ReadText(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an error, so callers have to test for
  // it.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Layout, ProductIncludesFollowTheLayersTheStoreysAndTheUnitGraph) {
  // TV_LAYOUT_MAP names the targets file. It is tested first because without targets the link and
  // cycle checks would have nothing to report.
  std::string targets = ReadText(TV_LAYOUT_MAP);
  ASSERT_FALSE(targets.empty()) << TV_LAYOUT_MAP;
  Layout::Tree tree;
  tree.Targets = Layout::ReadTargets(targets, TV_SOURCE_DIR);
  tree.Files = Layout::ReadFiles(TV_SOURCE_DIR);
  tree.UnitFolders = Layout::ReadUnitFolders(TV_SOURCE_DIR);
  // TV_SOURCE_DIR has to be a string literal, since it is joined here with the one after it.
  tree.BuildOrder = Layout::ReadBuildOrder(ReadText(TV_SOURCE_DIR "/CMakeLists.txt"));
  tree.Storeys = Layout::ReadStoreys(ReadText(TV_SOURCE_DIR "/units/CMakeLists.txt"));
  // These guards name entries the real tree must hold. A reader that found nothing would leave its
  // part of the tree empty, and the final check could then pass without having tested much.
  ASSERT_TRUE(tree.Targets.count("unit_Core") && tree.Targets.count("shell"));
  ASSERT_GT(tree.Files.count("units/Core/View.cpp"), 0u);
  ASSERT_GT(tree.UnitFolders.count("Core"), 0u);
  ASSERT_FALSE(tree.BuildOrder.empty());
  ASSERT_GT(tree.Storeys.Order.size(), 2u);
  ASSERT_EQ(tree.Storeys.Folders.count("Core"), 1u);
  std::vector<std::string> violations = Layout::Violations(tree);
  EXPECT_TRUE(violations.empty()) << Join(violations);
}

// A small tree: Low is below High, which links it; Low and Mid stand in the
// lower storey, High in the upper one.
Layout::Tree SmallTree() {
  // The same format as the real targets file. ReadTargets strips "/src/", so the sources become
  // units/Low/Low.cpp and so on. UnitFolders and BuildOrder stay empty, which keeps their checks
  // out of tests that do not set them.
  const char* targets =
      "target unit_Low\nsource /src/units/Low/Low.cpp\nlink ewruntime\n"
      "target unit_Mid\nsource /src/units/Mid/Mid.cpp\nlink unit_Low\n"
      "target unit_High\nsource /src/units/High/High.cpp\nlink unit_Mid\n"
      "target ewruntime\nsource /src/runtime/ewobject.cpp\n";
  Layout::Tree tree;
  tree.Targets = Layout::ReadTargets(targets, "/src");
  tree.Storeys.Order = {"lower", "upper"};
  tree.Storeys.Folders = {{"Low", 0}, {"Mid", 0}, {"High", 1}};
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
      {"units/Mid/Mid.cpp", "units/High/High.h", "units/Mid (lower) may not use the higher units/High (upper)"},
      {"units/Low/Low.cpp", "StringsStrings.h", ""},          // generated, beside the build
  };
  for (const Case& c : cases) {
    Layout::Tree tree = SmallTree();
    // The tested include stands on the third line, which is where the ":3: " expected below comes
    // from. The <vector> above it must not be reported.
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

TEST(Layout, ReportsAnIncludeLoopBetweenUnitFolders) {
  Layout::Tree tree = SmallTree();
  tree.Files["units/Mid/Mid.cpp"] = "#include \"units/Low/Low.h\"\n";
  // Mid links Low and both stand at storey 0, so one direction alone is allowed.
  EXPECT_EQ(Join(Layout::Violations(tree)), "");
  // Low and Mid now include each other.
  tree.Files["units/Low/Low.cpp"] = "#include \"units/Mid/Mid.h\"\n";
  // The edges Low to Mid and Mid to Low close the loop. The text also says that unit_Low does not
  // link unit_Mid, so the loop is searched for, not compared with the whole.
  std::string found = Join(Layout::Violations(tree));
  EXPECT_NE(found.find("include loop between unit folders: "), std::string::npos) << found;
}

TEST(Layout, ReportsAFolderWithoutItsOneLibrary) {
  Layout::Tree tree = SmallTree();
  tree.UnitFolders = {"Low", "Mid", "High"};
  EXPECT_EQ(Join(Layout::Violations(tree)), "");
  // Spare gets a storey below and so lacks just its library, while Loose lacks both.
  tree.UnitFolders.insert({"Spare", "Loose"});
  tree.Storeys.Folders["Spare"] = 0;
  // operator[] creates the target with neither sources nor links.
  tree.Targets["unit_Orphan"];
  tree.Targets["unit_High"].Sources.push_back("units/Low/LowTop.cpp");
  std::string found = Join(Layout::Violations(tree));
  EXPECT_NE(found.find("unit_High builds files of units/Low, which only unit_Low may build"), std::string::npos)
      << found;
  EXPECT_NE(found.find("units/Spare builds no library unit_Spare"), std::string::npos) << found;
  EXPECT_NE(found.find("units/Loose has no line in the storey table"), std::string::npos) << found;
  EXPECT_NE(found.find("unit_Orphan has no folder units/Orphan"), std::string::npos) << found;
}

TEST(Layout, ReadsTheStoreyTableAndTheLayerOrder) {
  // Low gets 0 and High 1. Late at 0 follows High and is reported but kept; Lost names an unknown
  // storey and is left out; the second High changes nothing. The problems come in the order of the
  // table's lines.
  Layout::Tree::StoreyTable table = Layout::ReadStoreys(
      "set(TV_UNIT_STOREY_ORDER ground top)\n"
      "set(TV_UNIT_STOREYS\n"
      "  # ground: the lowest\n"
      "  ground   Low   # a comment\n"
      "  top      High\n"
      "  ground   Late\n"
      "  middle   Lost\n"
      "  top      High\n"
      ")\n");
  EXPECT_EQ(table.Order, (std::vector<std::string>{"ground", "top"}));
  EXPECT_EQ(table.Folders, (std::map<std::string, int>{{"Low", 0}, {"High", 1}, {"Late", 0}}));
  EXPECT_EQ(Join(table.Problems),
            "units/CMakeLists.txt: Late stands after a higher storey's folder\n"
            "units/CMakeLists.txt: Lost stands in \"middle\", which is not in TV_UNIT_STOREY_ORDER\n"
            "units/CMakeLists.txt: High has two lines in the storey table\n");

  // The loop inside the function stands before the "# Layers" comment and must be passed over, or
  // the order would read as ${dirs}. In the second loop apps and factory are swapped.
  const char* cmake =
      "function(f)\n  foreach(dir ${dirs})\n  endforeach()\nendfunction()\n"
      "# Layers, lowest first\nforeach(dir platform runtime storage ge units apps factory)\n";
  Layout::Tree tree = SmallTree();
  tree.BuildOrder = Layout::ReadBuildOrder(cmake);
  ASSERT_EQ(tree.BuildOrder.size(), 7u);
  std::string found = Join(Layout::Violations(tree));
  EXPECT_NE(found.find("CMakeLists.txt adds the layers as platform runtime storage ge units apps factory; "
                       "the layer table orders them platform runtime storage ge units factory apps"),
            std::string::npos)
      << found;
}

TEST(Layout, ReportsACycleAmongTheUnitLibraries) {
  Layout::Tree tree = SmallTree();
  EXPECT_TRUE(Layout::Violations(tree).empty());
  // High links Mid and Mid links Low, so this link closes the ring. The walk starts at unit_High,
  // first by name, and reports unit_High -> unit_Mid -> unit_Low -> unit_High.
  tree.Targets["unit_Low"].Links.insert("unit_High");
  std::string found = Join(Layout::Violations(tree));
  EXPECT_NE(found.find("cycle: "), std::string::npos) << found;
  EXPECT_NE(found.find("unit_High"), std::string::npos) << found;
}

}  // namespace
