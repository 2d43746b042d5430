// A readable listing of every option of every module of the product's option
// database in the current language: id, name, caption, bound property,
// choice texts or slider range, and the current value with its text.
#pragma once

#include <string>

namespace SkinBin {
class OptionDatabaseClass;
}

namespace OptionDump {

std::string DumpCurrentLanguage(SkinBin::OptionDatabaseClass* database);
// English, French and Spanish one after the other; leaves the language English.
std::string DumpAllLanguages(SkinBin::OptionDatabaseClass* database);

}  // namespace OptionDump
