// Checks the includes of the product's sources against the layer table, the
// storeys of the unit folders and the unit graph that the build's targets
// declare.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Layout {

struct Target {
  std::vector<std::string> Sources;  // relative to the source root
  std::set<std::string> Links;
};

struct Tree {
  std::map<std::string, Target> Targets;
  // Relative path to contents, for every file of the product's folders.
  std::map<std::string, std::string> Files;
  // The folders below units/ that have a CMakeLists.txt.
  std::set<std::string> UnitFolders;
  // The layers in the order the top CMakeLists.txt adds them.
  std::vector<std::string> BuildOrder;
  // The storeys of the unit folders, from units/CMakeLists.txt.
  struct StoreyTable {
    std::vector<std::string> Order;        // lowest first
    std::map<std::string, int> Folders;    // folder to its storey's place in Order
    std::vector<std::string> Problems;     // lines of the table that make no sense
  } Storeys;
};

// The layers, lowest first, as the layer table orders them.
std::vector<std::string> LayerOrder();

// Reads the targets file the configure step writes ("target", "source",
// "link" lines); sources outside `root` are left out.
std::map<std::string, Target> ReadTargets(const std::string& text, const std::string& root);
// Reads every source and header below the product's folders of `root`.
std::map<std::string, std::string> ReadFiles(const std::string& root);
std::set<std::string> ReadUnitFolders(const std::string& root);
// The folders of the top CMakeLists.txt's layer loop, in its order.
std::vector<std::string> ReadBuildOrder(const std::string& cmakeText);
// The storey table of units/CMakeLists.txt.
Tree::StoreyTable ReadStoreys(const std::string& cmakeText);

// One line per include or target that breaks a rule, and one per cycle
// among the unit libraries or the unit folders.
std::vector<std::string> Violations(const Tree& tree);

}  // namespace Layout
