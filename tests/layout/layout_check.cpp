/*
 * Reads the build's targets, the source texts and two CMake lists into plain tables, then judges
 * them together. The readers each fill one part of a Tree; ReadStoreys also notes mistakes in its
 * own table. Violations walks the finished Tree: it compares the layer orders, checks the unit
 * libraries, tests the includes line by line and last looks for cycles in two graphs. Paths are
 * relative to the source root with '/' between their parts, since layer and unit folder are cut
 * out of them as text. An empty BuildOrder or UnitFolders turns off the checks that need it.
 */
#include "layout_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace Layout {
namespace {

// The layers, lowest first, and the folders each may include besides its own.
const std::vector<std::pair<std::string, std::set<std::string>>> kLayers = {
    {"platform", {}},
    {"runtime", {"platform"}},
    {"storage", {"runtime", "platform"}},
    {"ge", {"runtime", "platform"}},
    {"units", {"platform", "runtime", "storage", "ge"}},
    {"factory", {"platform", "runtime", "storage", "ge", "units"}},
    {"apps", {"platform", "runtime", "storage", "ge", "units", "factory"}},
};
// The same table for lookup by name. A map sorts its keys, so the order of the layers has to come
// from kLayers, which must stand above this line to be filled first.
const std::map<std::string, std::set<std::string>> kMayUse(kLayers.begin(), kLayers.end());

// A path without a slash comes back whole, because substr takes npos as the rest of the string.
std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The unit folder of a path below units/, empty for other paths.
std::string UnitFolder(const std::string& path) {
  if (FirstPart(path) != "units") return std::string();
  // For units/Low/Low.cpp the rest is Low/Low.cpp and the result Low. A file directly in units/
  // has no second slash and belongs to no unit folder.
  std::string rest = path.substr(path.find('/') + 1);
  size_t slash = rest.find('/');
  return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  // Cuts a CMake comment off before splitting; without a '#', find gives npos and the whole line
  // stays.
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Stem(const std::string& path) {
  // Without a slash, npos + 1 wraps to 0 and the bare name is kept whole.
  std::string name = path.substr(path.rfind('/') + 1);
  return name.substr(0, name.rfind('.'));
}

// The target a file belongs to: its own, that of the source beside it with
// the same name, or the unit library named after its folder.
class Owners {
 public:
  explicit Owners(const Tree& tree) {
    for (const auto& [name, target] : tree.Targets)
      for (const std::string& source : target.Sources) {
        owner_[source] = name;
        // The key drops the extension, so units/Low/Low.h finds the target that builds
        // units/Low/Low.cpp. If two targets list one source, the later name in the map's order
        // wins.
        byStem_[Folder(source) + "/" + Stem(source)] = name;
      }
    for (const auto& [name, target] : tree.Targets) names_.insert(name);
  }
  // An empty result means that no owner is known; Violations then skips the link check for that
  // include.
  std::string Of(const std::string& path) const {
    if (auto found = owner_.find(path); found != owner_.end()) return found->second;
    if (auto found = byStem_.find(Folder(path) + "/" + Stem(path)); found != byStem_.end()) return found->second;
    std::string folder = Folder(path);
    std::string unit = "unit_" + folder.substr(folder.rfind('/') + 1);
    // A header with no source of its name beside it, such as units/Low/Types.h, falls to unit_Low,
    // provided the build declares that target.
    return FirstPart(path) == "units" && names_.count(unit) ? unit : std::string();
  }

 private:
  std::map<std::string, std::string> owner_;
  std::map<std::string, std::string> byStem_;
  std::set<std::string> names_;
};

// Follows links of links, so that unit_High may include what it gets from unit_Low through
// unit_Mid. The start is in the result only if a cycle leads back to it. A linked name that is no
// target in the tree is kept but leads no further.
std::set<std::string> Reachable(const Tree& tree, const std::string& from) {
  std::set<std::string> seen;
  std::vector<std::string> pending{from};
  while (!pending.empty()) {
    std::string name = pending.back();
    pending.pop_back();
    auto target = tree.Targets.find(name);
    if (target == tree.Targets.end()) continue;
    // A name seen before is not queued again, which also ends the walk when links form a cycle.
    for (const std::string& link : target->second.Links)
      if (seen.insert(link).second) pending.push_back(link);
  }
  return seen;
}

using Graph = std::map<std::string, std::set<std::string>>;

// One line per cycle found by a depth-first walk, named by `prefix`.
void FindCycles(const Graph& graph, const std::string& prefix, std::vector<std::string>* out) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    state[name] = 1;
    path.push_back(name);
    auto node = graph.find(name);
    if (node != graph.end())
      for (const std::string& next : node->second) {
        // A node still on the path closes a cycle. The text runs from its place on the path to the
        // end and names it once more: with High, Mid, Low on the path and Low leading to High, it
        // reads High -> Mid -> Low -> High. Finished nodes are not entered again.
        if (state[next] == 1) {
          std::string cycle;
          for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) cycle += *at + " -> ";
          out->push_back(prefix + cycle + next);
        } else if (state[next] == 0) {
          visit(next);
        }
      }
    path.pop_back();
    state[name] = 2;
  };
  for (const auto& [name, next] : graph)
    if (state[name] == 0) visit(name);
}

// Every library builds the files of one unit folder, the one it is named
// after, and every unit folder builds its library.
void CheckUnitLibraries(const Tree& tree, std::vector<std::string>* out) {
  for (const auto& [name, target] : tree.Targets) {
    // The set folds several files from one foreign folder into one line. Targets other than unit
    // libraries are tested too, so a program that builds a unit's source itself is reported.
    std::set<std::string> foreign;
    for (const std::string& source : target.Sources) {
      std::string folder = UnitFolder(source);
      if (!folder.empty() && name != "unit_" + folder) foreign.insert(folder);
    }
    for (const std::string& folder : foreign)
      out->push_back(name + " builds files of units/" + folder + ", which only unit_" + folder + " may build");
    bool unit = name.rfind("unit_", 0) == 0;
    if (unit && !tree.UnitFolders.empty() && !tree.UnitFolders.count(name.substr(5)))
      out->push_back(name + " has no folder units/" + name.substr(5));
  }
  // The two tests are independent: a folder with neither library nor storey gets two lines.
  for (const std::string& folder : tree.UnitFolders) {
    if (!tree.Targets.count("unit_" + folder)) out->push_back("units/" + folder + " builds no library unit_" + folder);
    if (!tree.Storeys.Folders.count(folder))
      out->push_back("units/" + folder + " has no line in the storey table of units/CMakeLists.txt");
  }
}

}  // namespace

std::map<std::string, Target> ReadTargets(const std::string& text, const std::string& root) {
  std::map<std::string, Target> targets;
  std::istringstream lines(text);
  std::string kind, value;
  // Points into the map, whose elements stay in place when others are inserted.
  Target* current = nullptr;
  // The slash at the end keeps a sibling such as /src2 from passing for /src.
  std::string prefix = root + "/";
  // The first word is the kind and the rest of the line the value, so a path may hold spaces. Each
  // line needs a value, because std::ws skips line ends as well and would take the next line for
  // it.
  while (lines >> kind && std::getline(lines >> std::ws, value)) {
    if (kind == "target") {
      current = &targets[value];
    } else if (current && kind == "source") {
      if (value.compare(0, prefix.size(), prefix) == 0) current->Sources.push_back(value.substr(prefix.size()));
    } else if (current && kind == "link") {
      current->Links.insert(value);
    }
  }
  return targets;
}

std::map<std::string, std::string> ReadFiles(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& [layer, uses] : kMayUse) {
    // The iterator below throws on a folder that does not exist, so a layer missing from the root
    // is passed over first.
    if (!fs::is_directory(root + "/" + layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/" + layer)) {
      std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".c")) continue;
      std::ifstream in(entry.path());
      std::stringstream contents;
      contents << in.rdbuf();
      // generic_string writes '/' on every platform, which FirstPart and Folder rely on.
      files[fs::relative(entry.path(), root).generic_string()] = contents.str();
    }
  }
  return files;
}

std::set<std::string> ReadUnitFolders(const std::string& root) {
  namespace fs = std::filesystem;
  std::set<std::string> folders;
  // Looks at the direct children of units/ and, unlike ReadFiles, throws if that folder is
  // missing.
  for (const auto& entry : fs::directory_iterator(root + "/units"))
    if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt"))
      folders.insert(entry.path().filename().string());
  return folders;
}

std::vector<std::string> ReadBuildOrder(const std::string& cmakeText) {
  // The loop after the comment that introduces the layers: foreach(dir <layers>)
  size_t comment = cmakeText.find("# Layers");
  // An empty list, here or below, makes Violations leave the build order unchecked.
  if (comment == std::string::npos) return {};
  const std::regex loop(R"(foreach\s*\(\s*dir\s+([^)]*)\))");
  std::smatch match;
  // Starting at the comment leaves out earlier foreach(dir ...) loops. The text needs a variable
  // of its own because match keeps iterators into it, which are read again for Words.
  std::string rest = cmakeText.substr(comment);
  if (!std::regex_search(rest, match, loop)) return {};
  return Words(match[1]);
}

Tree::StoreyTable ReadStoreys(const std::string& cmakeText) {
  Tree::StoreyTable table;
  std::istringstream lines(cmakeText);
  std::vector<std::string> entries;
  bool inTable = false;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "set(TV_UNIT_STOREY_ORDER") {
      // The order is taken from this one line. A closing parenthesis may stick to the last storey,
      // as in "top)", and is cut off.
      for (size_t i = 1; i < words.size(); ++i)
        if (words[i] != ")") table.Order.push_back(words[i].substr(0, words[i].find(')')));
    } else if (words[0] == "set(TV_UNIT_STOREYS") {
      // From here words are gathered until a line starts with a lone ")".
      inTable = true;
    } else if (inTable && words[0] == ")") {
      inTable = false;
    } else if (inTable) {
      entries.insert(entries.end(), words.begin(), words.end());
    }
  }
  // Pairs are judged after the whole text is read, so the order line may also stand below the
  // table. With an odd count the loop ends before the last word.
  if (entries.size() % 2 != 0) table.Problems.push_back("units/CMakeLists.txt: the storey table has a storey without a folder");
  for (size_t i = 0; i + 1 < entries.size(); i += 2) {
    const std::string& storey = entries[i];
    const std::string& folder = entries[i + 1];
    // The place in Order serves as the storey's number: with ground and top, top gets 1.
    auto place = std::find(table.Order.begin(), table.Order.end(), storey);
    if (place == table.Order.end()) {
      table.Problems.push_back("units/CMakeLists.txt: " + folder + " stands in \"" + storey +
                               "\", which is not in TV_UNIT_STOREY_ORDER");
    } else if (!table.Folders.emplace(folder, static_cast<int>(place - table.Order.begin())).second) {
      // emplace changes nothing for a known folder, so the storey of its first line holds.
      table.Problems.push_back("units/CMakeLists.txt: " + folder + " has two lines in the storey table");
    } else if (i > 0 && table.Folders[folder] < table.Folders[entries[i - 1]]) {
      // entries[i - 1] is the folder of the pair before: Late at 0 after High at 1 gives 0 < 1.
      // Late still keeps its storey in Folders.
      table.Problems.push_back("units/CMakeLists.txt: " + folder + " stands after a higher storey's folder");
    }
  }
  return table;
}

std::vector<std::string> LayerOrder() {
  std::vector<std::string> order;
  for (const auto& [layer, uses] : kLayers) order.push_back(layer);
  return order;
}

std::vector<std::string> Violations(const Tree& tree) {
  std::vector<std::string> out;
  if (!tree.BuildOrder.empty() && tree.BuildOrder != LayerOrder())
    out.push_back("CMakeLists.txt adds the layers as " + Join(tree.BuildOrder, " ") + "; the layer table orders them " +
                  Join(LayerOrder(), " "));
  out.insert(out.end(), tree.Storeys.Problems.begin(), tree.Storeys.Problems.end());
  CheckUnitLibraries(tree, &out);
  Owners owners(tree);
  Graph folders;
  std::map<std::string, std::set<std::string>> reachable;
  // Matches quoted includes with nothing but blanks before the '#'; <vector> and its like do not
  // count.
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& [path, contents] : tree.Files) {
    std::string layer = FirstPart(path);
    auto rule = kMayUse.find(layer);
    if (rule == kMayUse.end()) continue;
    std::istringstream lines(contents);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      std::string header = match[1];
      std::string used = FirstPart(header);
      if (header.find('/') == std::string::npos || !kMayUse.count(used)) continue;  // generated or local
      std::string where = path + ":" + std::to_string(number) + ": ";
      // A layer may use itself without an entry in the table. An include that breaks this rule is
      // not tested further, so it gives a single line.
      if (used != layer && !rule->second.count(used)) {
        out.push_back(where + layer + " may not use " + used + " (" + header + ")");
        continue;
      }
      if (layer != "units" || used != "units") continue;
      std::string userFolder = UnitFolder(path), usedFolder = UnitFolder(header);
      if (!userFolder.empty() && !usedFolder.empty() && userFolder != usedFolder) {
        // The edge is recorded before the storey and link rules are tested, so a loop is found
        // even if one of its includes breaks them.
        folders[userFolder].insert(usedFolder);
        // Folders of the same storey may use each other; Mid at 0 using High at 1 is reported. A
        // folder without a storey is passed over here, as CheckUnitLibraries reports those in
        // UnitFolders.
        auto userStorey = tree.Storeys.Folders.find(userFolder), usedStorey = tree.Storeys.Folders.find(usedFolder);
        if (userStorey != tree.Storeys.Folders.end() && usedStorey != tree.Storeys.Folders.end() &&
            usedStorey->second > userStorey->second)
          out.push_back(where + "units/" + userFolder + " (" + tree.Storeys.Order[static_cast<size_t>(userStorey->second)] +
                        ") may not use the higher units/" + usedFolder + " (" +
                        tree.Storeys.Order[static_cast<size_t>(usedStorey->second)] + ")");
      }
      // Reached after a storey violation too, so one include can give two lines.
      std::string user = owners.Of(path), owner = owners.Of(header);
      if (user.empty() || owner.empty() || user == owner) continue;
      // Kept per target, because the files of one library share the same answer.
      if (!reachable.count(user)) reachable[user] = Reachable(tree, user);
      if (!reachable[user].count(owner)) out.push_back(where + user + " does not link " + owner + " (" + header + ")");
    }
  }
  // Links to targets without the unit_ prefix are dropped, so this graph shows cycles among unit
  // libraries alone.
  Graph libraries;
  for (const auto& [name, target] : tree.Targets)
    if (name.rfind("unit_", 0) == 0)
      for (const std::string& link : target.Links)
        if (link.rfind("unit_", 0) == 0) libraries[name].insert(link);
  FindCycles(libraries, "cycle: ", &out);
  FindCycles(folders, "include loop between unit folders: ", &out);
  return out;
}

}  // namespace Layout
