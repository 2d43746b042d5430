#include "layout_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace Layout {
namespace {

// The folders a folder may include, besides its own.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform", {}},
    {"runtime", {"platform"}},
    {"storage", {"runtime", "platform"}},
    {"ge", {"runtime", "platform"}},
    {"units", {"platform", "runtime", "storage", "ge"}},
    {"factory", {"platform", "runtime", "storage", "ge", "units"}},
    {"apps", {"platform", "runtime", "storage", "ge", "units", "factory"}},
};

std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Stem(const std::string& path) {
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
        byStem_[Folder(source) + "/" + Stem(source)] = name;
      }
    for (const auto& [name, target] : tree.Targets) names_.insert(name);
  }
  std::string Of(const std::string& path) const {
    if (auto found = owner_.find(path); found != owner_.end()) return found->second;
    if (auto found = byStem_.find(Folder(path) + "/" + Stem(path)); found != byStem_.end()) return found->second;
    std::string folder = Folder(path);
    std::string unit = "unit_" + folder.substr(folder.rfind('/') + 1);
    return FirstPart(path) == "units" && names_.count(unit) ? unit : std::string();
  }

 private:
  std::map<std::string, std::string> owner_;
  std::map<std::string, std::string> byStem_;
  std::set<std::string> names_;
};

std::set<std::string> Reachable(const Tree& tree, const std::string& from) {
  std::set<std::string> seen;
  std::vector<std::string> pending{from};
  while (!pending.empty()) {
    std::string name = pending.back();
    pending.pop_back();
    auto target = tree.Targets.find(name);
    if (target == tree.Targets.end()) continue;
    for (const std::string& link : target->second.Links)
      if (seen.insert(link).second) pending.push_back(link);
  }
  return seen;
}

void FindCycles(const Tree& tree, std::vector<std::string>* out) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    state[name] = 1;
    path.push_back(name);
    auto target = tree.Targets.find(name);
    if (target != tree.Targets.end())
      for (const std::string& link : target->second.Links) {
        if (state[link] == 1) {
          std::string cycle;
          for (auto at = std::find(path.begin(), path.end(), link); at != path.end(); ++at) cycle += *at + " -> ";
          out->push_back("cycle: " + cycle + link);
        } else if (state[link] == 0) {
          visit(link);
        }
      }
    path.pop_back();
    state[name] = 2;
  };
  for (const auto& [name, target] : tree.Targets)
    if (state[name] == 0) visit(name);
}

}  // namespace

std::map<std::string, Target> ReadTargets(const std::string& text, const std::string& root) {
  std::map<std::string, Target> targets;
  std::istringstream lines(text);
  std::string kind, value;
  Target* current = nullptr;
  std::string prefix = root + "/";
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
    if (!fs::is_directory(root + "/" + layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/" + layer)) {
      std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".c")) continue;
      std::ifstream in(entry.path());
      std::stringstream contents;
      contents << in.rdbuf();
      files[fs::relative(entry.path(), root).generic_string()] = contents.str();
    }
  }
  return files;
}

std::vector<std::string> Violations(const Tree& tree) {
  std::vector<std::string> out;
  Owners owners(tree);
  std::map<std::string, std::set<std::string>> reachable;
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
      if (used != layer && !rule->second.count(used)) {
        out.push_back(where + layer + " may not use " + used + " (" + header + ")");
        continue;
      }
      if (layer != "units" || used != "units") continue;
      std::string user = owners.Of(path), owner = owners.Of(header);
      if (user.empty() || owner.empty() || user == owner) continue;
      if (!reachable.count(user)) reachable[user] = Reachable(tree, user);
      if (!reachable[user].count(owner)) out.push_back(where + user + " does not link " + owner + " (" + header + ")");
    }
  }
  Tree units;
  for (const auto& [name, target] : tree.Targets)
    if (name.rfind("unit_", 0) == 0) units.Targets[name] = target;
  FindCycles(units, &out);
  return out;
}

}  // namespace Layout
