/*
 * Builds a text listing by driving each option object through the steps a client would take and
 * writing down what it answers. The two entry points walk the database's modules, DumpModule turns
 * slots into ids, and DumpOption prepares, reads and prints one option. Dumping is not read-only:
 * it overwrites the Id, Value and Data of the options it visits. The texts depend on the global
 * language, which has to be set before a dump starts.
 */
#include "tools/optiondump/OptionDump.h"

#include <cstdio>

#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"

namespace OptionDump {

namespace {

using ::OptionDatabase::OptionCourier;
using ::OptionDatabase::OptionDataClass;
using ::OptionDatabase::OptionModuleClass;
using ::OptionDatabase::SliderCourier;

// Encodes each character by itself in one to three bytes, so 0xE9 becomes C3 A9. A null text gives
// an empty string.
std::string Utf8(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) {
    uint32_t code = *c;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// A list with more entries than this is printed as its first three and last three.
constexpr int32_t LongList = 100;

std::string Quoted(XString text) { return "\"" + Utf8(text) + "\""; }

// The arguments are passed as long long, so a format must use the "ll" length. Output beyond 95
// characters is cut, which is why names and captions are appended outside.
std::string Format(const char* format, long long a, long long b = 0, long long c = 0) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

// Null when the option's data is no OptionCourier; Quoted then prints an empty pair of quotes.
XString CourierText(OptionDataClass* option) {
  auto* courier = Ew::Cast<OptionCourier>(option->Data);
  return courier ? courier->Text.get() : nullptr;
}

void DumpOption(std::string& out, OptionModuleClass* module, OptionDataClass* option) {
  const ::OptionDatabase::ItemRow* row = module->RowOf(option);
  const char* name = ::OptionDatabase::OptionIdName(option->OptionId);
  if (!*name) name = SkinBin::OptionIdName(option->OptionId);
  // Prepared first: some options take their caption from the set's state.
  option->Initialize();
  // The cast keeps the id at eight hex digits, with no sign extension.
  out += Format("0x%08llX ", static_cast<uint32_t>(option->OptionId)) + (*name ? name : "-") + " " +
         Quoted(option->Name);
  const char* property = row ? ::OptionDatabase::PropertyName(row->Bound) : "";
  // Both parts are needed, since the value is read through this reference further down.
  const bool bound = option->RefValue.Object && option->RefValue.OnGet;
  out += std::string(" property ") + (*property ? property : "-");
  if (*property && !bound) out += " (unbound)";
  out += "\n";

  // The client protocol: prepare (done above), read the value, map it, build
  // the courier.
  option->Data = nullptr;
  option->GetData();
  if (auto* slider = Ew::Cast<SliderCourier>(option->Data)) {
    out += Format("  slider %lld to %lld step %lld\n", slider->Min, slider->Max, slider->Step);
    // Val2Id works from Value, so the slider's value goes in before the position is read from Id.
    option->Value = slider->Value;
    option->Val2Id();
    out += Format("  current value %lld position %lld\n", option->Value, option->Id);
    return;
  }
  if (!option->Data) {
    out += "  no display\n";
    return;
  }
  // Every choice offered, and a text the list keeps beyond them.
  int32_t count = option->Num;
  // The row may list more choices than the option offers. With Num 2 and three choices, indexes 0
  // and 1 print normally and index 2 follows "beyond:".
  if (row && row->Choices && row->Choices->Count > count) count = row->Choices->Count;
  out += Format("  choices %lld:", option->Num);
  for (int32_t i = 0; i < count; ++i) {
    // Of a long list of computed texts, its ends.
    if (count > LongList && i == 3) {
      out += " | ...";
      // Jumps on so that only the last three remain: with 200 entries, index 3 becomes 197.
      i = count - 3;
    }
    option->Id = i;
    // Builds the courier for the Id just set; CourierText has to read it before the next round.
    option->GetData();
    out += (i == option->Num ? " | beyond: " : i ? " | " : " ") + Quoted(CourierText(option));
  }
  out += "\n";
  // The loop above leaves Id at the last index it tried, so the option is prepared again and its
  // bound value reloaded before Val2Id looks for the current choice.
  option->Initialize();
  option->Id = 0;
  if (bound) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id();
  option->GetData();
  out += Format("  current value %lld index %lld ", option->Value, option->Id) + Quoted(CourierText(option)) + "\n";
}

void DumpModule(std::string& out, SkinBin::OptionDatabaseClass* database, OptionModuleClass* module) {
  if (!module) return;
  const uint32_t number = module->OnGetModuleNumber();
  out += Format("module 0x%02llX %lld items\n", number, module->OnGetCapacity());
  for (int32_t index = 0; index < module->OnGetCapacity(); ++index) {
    OptionDataClass* option = database->GetOptionData(::OptionDatabase::MakeOptionId(number, index));
    // An index without an option still gets a line, so the listing accounts for the module's full
    // capacity.
    if (!option)
      out += Format("0x%08llX empty\n", static_cast<uint32_t>(::OptionDatabase::MakeOptionId(number, index)));
    else
      DumpOption(out, module, option);
  }
}

}  // namespace

std::string DumpCurrentLanguage(SkinBin::OptionDatabaseClass* database) {
  std::string out;
  for (auto& module : database->Modules) DumpModule(out, database, module);
  for (auto& module : database->ProductModules) DumpModule(out, database, module);
  return out;
}

std::string DumpAllLanguages(SkinBin::OptionDatabaseClass* database) {
  static const char* const names[] = {"English", "French", "Spanish"};
  std::string out;
  for (XLangId language = 0; language < 3; ++language) {
    // The names are indexed by language id, so their order must match the ids 0 to 2.
    EwSetLanguage(language);
    out += std::string("language ") + names[language] + "\n" + DumpCurrentLanguage(database);
  }
  EwSetLanguage(0);
  return out;
}

}  // namespace OptionDump
