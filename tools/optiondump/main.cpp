// optiondump: lists every option of every module of the option database, as
// the simulated set with its default line-up shows them, in English, French
// and Spanish (or the languages named: en, fr, es).
//
// Usage: optiondump [en|fr|es ...]
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "tools/optiondump/OptionDump.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"

// The device interface decodes its channel logos through DirectFB, which keeps
// process-wide state until exit; a sanitizer build should not call it a leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb\nleak:libfusion\nleak:libdirect\n";
}

int main(int argc, char** argv) {
  static const char* const codes[] = {"en", "fr", "es"};
  static const char* const names[] = {"English", "French", "Spanish"};
  XLangId languages[3];
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    int found = -1;
    for (int k = 0; k < 3; ++k)
      if (std::strcmp(argv[i], codes[k]) == 0) found = k;
    if (found < 0 || count == 3) {
      std::fprintf(stderr, "usage: optiondump [en|fr|es ...]\n");
      return 2;
    }
    languages[count++] = static_cast<XLangId>(found);
  }

  // A scratch set root, so that nothing of a real run's set is read or changed.
  std::string root = (std::filesystem::temp_directory_path() / "optiondump-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    std::perror("optiondump: scratch directory");
    return 1;
  }
  TV_SetSetRoot(root.c_str());
  char error[256] = "";
  int status = 0;
  if (XPMSIM_LoadLineup(nullptr, error, sizeof error) != 0 || DBSIM_LoadRecords(nullptr, error, sizeof error) != 0) {
    std::fprintf(stderr, "optiondump: %s\n", error);
    status = 1;
  } else {
    auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    auto* database = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(database);
    std::string out;
    if (count == 0) {
      out = OptionDump::DumpAllLanguages(database);
    } else {
      for (int i = 0; i < count; ++i) {
        EwSetLanguage(languages[i]);
        out += std::string("language ") + names[languages[i]] + "\n" + OptionDump::DumpCurrentLanguage(database);
      }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    EwUnlockObject(database);
    EwUnlockObject(device);
    EwReclaimMemory();
  }
  TV_SetSetRoot(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return status;
}
