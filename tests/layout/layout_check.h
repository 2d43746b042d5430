// Checks the includes of the product's sources against the layer table and
// the unit graph that the build's targets declare.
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
};

// Reads the targets file the configure step writes ("target", "source",
// "link" lines); sources outside `root` are left out.
std::map<std::string, Target> ReadTargets(const std::string& text, const std::string& root);
// Reads every source and header below the product's folders of `root`.
std::map<std::string, std::string> ReadFiles(const std::string& root);

// One line per include that breaks a rule, and one per cycle among the
// unit libraries.
std::vector<std::string> Violations(const Tree& tree);

}  // namespace Layout
