// A scratch folder that stands for the simulated set's root during one test,
// removed again when the test is over.
#pragma once

#include <string>

namespace TestSupport {

class ScratchSetRoot {
 public:
  ScratchSetRoot() = default;
  ScratchSetRoot(const ScratchSetRoot&) = delete;
  ScratchSetRoot& operator=(const ScratchSetRoot&) = delete;
  ~ScratchSetRoot() { Remove(); }

  // Makes a fresh, empty folder named after the tag in the temporary
  // directory; false when none could be made.
  bool Make(const std::string& tag = "tvset");
  // Points the set paths of this process at the folder.
  void Use();
  // Names the folder in TV_SET_ROOT, for code that reads the root from
  // the environment when it starts.
  void Export();
  // Takes back what Use and Export set and deletes the folder with all it
  // holds.
  void Remove();

  const std::string& path() const { return path_; }
  bool made() const { return !path_.empty(); }

 private:
  std::string path_;
  bool used_ = false;
  bool exported_ = false;
  bool had_root_ = false;  // TV_SET_ROOT before Export, given back by Remove
  std::string root_before_;
};

// The set's state file as the set wrote it with one value put in (or
// replaced), sealed as the set writes it: a hostile value in an otherwise
// good file.
std::string StateWithValue(const std::string& file, const std::string& key, const std::string& value);

}  // namespace TestSupport
