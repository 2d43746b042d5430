/*
 * Builds option objects from constant row tables, finds them by id and maps each one between a
 * property value and an on-screen index. A concrete module's constructor calls Build, which fills
 * its options and points their slots at shared or custom handlers. A lookup splits the id into
 * module and index, and the module stamps the full id on the option it returns. The caller then
 * runs the option's own methods, which signal those slots or fall back to a default; GetData
 * leaves a courier in Data. EwReInit reloads the translated texts in place, so options and slots
 * survive a language change.
 */
#include "units/OptionDatabase/OptionDatabase.h"

#include "OptionTextsStrings.h"
#include "units/OptionDatabase/OptionIds.h"

namespace OptionDatabase {

EW_DEFINE_CLASS(OptionDatabase::OptionDataClass, XObject)
EW_DEFINE_CLASS(OptionDatabase::OptionCourier, XObject)
EW_DEFINE_CLASS(OptionDatabase::SliderCourier, XObject)
EW_DEFINE_CLASS(OptionDatabase::OptionModuleClass, XObject)
EW_DEFINE_CLASS(OptionDatabase::OptionDatabaseClass, XObject)

OptionDataClass::OptionDataClass(XObject* link, XHandle argument) : XObject(link, argument) {}

void OptionDataClass::Initialize(XObject*) {
  if (DoInitialize.Object) EwSignal(DoInitialize, this);
}

// Without a handler the index is the value less Offset, with no clamping. The brightness row has
// Offset 50, so value 30 gives Id -20 and Id2Value turns -20 back into 30.
void OptionDataClass::Val2Id(XObject*) {
  if (SetVal2Id.Object)
    EwSignal(SetVal2Id, this);
  else
    Id = Value - Offset;
}

void OptionDataClass::Id2Value(XObject*) {
  if (SetId2Val.Object)
    EwSignal(SetId2Val, this);
  else
    Value = Id + Offset;
}

void OptionDataClass::GetData(XObject*) {
  if (DoGetData.Object) EwSignal(DoGetData, this);
}

OptionCourier::OptionCourier(XObject* link, XHandle argument) : XObject(link, argument) {}

SliderCourier::SliderCourier(XObject* link, XHandle argument) : XObject(link, argument) {}

// A resource wins over a fixed string; a source with neither gives a null string, which leaves the
// caption or choice empty.
XString LoadText(const TextSource& source) {
  if (source.Resource) return EwGetVariantOfString(source.Resource);
  if (source.Fixed) return EwNewStringAnsi(source.Fixed);
  return nullptr;
}

namespace {

template <size_t N>
XString Entry(const Ew::String (&texts)[N], int32_t index) {
  // The sign is tested before the cast, because -1 as size_t would be a huge number. An Id outside
  // the list gives a null text instead of a read past the array.
  return index >= 0 && static_cast<size_t>(index) < N ? texts[index].get() : nullptr;
}

}  // namespace

// RowCount is still 0 here, so this call fills just the shared off/on, low and high lists. The row
// texts are loaded later by Build.
OptionModuleClass::OptionModuleClass(XObject* link, XHandle argument) : XObject(link, argument) { LoadTexts(); }

void OptionModuleClass::EwReInit() {
  XObject::EwReInit();
  LoadTexts();
}

void OptionModuleClass::LoadTexts() {
  OffOnTexts[0] = EwGetVariantOfString(&OptionTexts::OFF);
  OffOnTexts[1] = EwGetVariantOfString(&OptionTexts::ON);
  OLHTexts[0] = EwGetVariantOfString(&OptionTexts::OFF);
  OLHTexts[1] = EwGetVariantOfString(&OptionTexts::LOW);
  OLHTexts[2] = EwGetVariantOfString(&OptionTexts::HIGH);
  OLMHTexts[0] = EwGetVariantOfString(&OptionTexts::OFF);
  OLMHTexts[1] = EwGetVariantOfString(&OptionTexts::LOW);
  OLMHTexts[2] = EwGetVariantOfString(&OptionTexts::MIDDLE);
  OLMHTexts[3] = EwGetVariantOfString(&OptionTexts::HIGH);
  // Fixed texts were set at construction and stay as they are.
  for (int32_t i = 0; i < RowCount; ++i) {
    const ItemRow& row = Rows[i];
    // Assigning Name again replaces any caption set from outside through OnSetName, but only for
    // rows whose caption is a resource.
    if (row.Caption.Resource) Options[i].Name = LoadText(row.Caption);
    if (!row.Choices) continue;
    // Rows that share a list write the same entries again with the same texts. The list keeps its
    // length, so the indexes in ChoiceStart stay valid.
    for (int32_t k = 0; k < row.Choices->Count; ++k)
      if (row.Choices->Texts[k].Resource) ChoiceTexts[ChoiceStart[i] + k] = LoadText(row.Choices->Texts[k]);
  }
}

// Must run from the body of the concrete constructor: items and options are members of the derived
// class and do not exist while this base is being constructed. The pointers to rows, items,
// options and device are kept, so what they point to must live as long as the module.
void OptionModuleClass::Build(uint32_t moduleNumber, const ItemRow* rows, int32_t rowCount,
                              Ew::Ref<OptionDataClass>* items, OptionDataClass* options, int32_t capacity,
                              const DeviceLink* device) {
  if (rowCount > capacity) EwPanicAnsi("Option table larger than its module");
  ModuleNumber = moduleNumber;
  Rows = rows;
  RowCount = rowCount;
  Items = items;
  Options = options;
  Capacity = capacity;
  Link = device;
  ChoiceStart.assign(rowCount, -1);
  for (int32_t i = 0; i < rowCount; ++i) {
    const ItemRow& row = rows[i];
    // RowOf and GetOptionData use one index for the row, the option and the item, so a row out of
    // place would give an option another row's texts and values.
    if (row.Position != i) EwPanicAnsi("Option table out of item order");
    OptionDataClass& option = options[i];
    items[i] = &option;

    // Rows that share a choice list share its texts.
    if (row.Choices) {
      // Lists are compared by address, and the search ends at the first earlier row with the same
      // one. In the picture table the lists start at 0 (8 modes), 8 (7 colour temperatures) and 15
      // (3 sensitivities).
      for (int32_t j = 0; j < i && ChoiceStart[i] < 0; ++j)
        if (rows[j].Choices == row.Choices) ChoiceStart[i] = ChoiceStart[j];
      if (ChoiceStart[i] < 0) {
        ChoiceStart[i] = static_cast<int32_t>(ChoiceTexts.size());
        for (int32_t k = 0; k < row.Choices->Count; ++k) ChoiceTexts.emplace_back(LoadText(row.Choices->Texts[k]));
      }
    }
    option.Name = LoadText(row.Caption);
    option.Num = row.Num;
    option.Offset = row.Offset;
    // An option left unbound keeps a null RefValue, which GetSliderData checks before reading.
    if (device && device->Bind && row.Bound != Property::None) option.RefValue = device->Bind(row.Bound);

    switch (row.Show) {
      case Display::None: break;
      case Display::OffOn: option.DoGetData = Ew::MakeSlot<&OptionModuleClass::GetOffOnData>(this); break;
      case Display::OLH: option.DoGetData = Ew::MakeSlot<&OptionModuleClass::GetOLHData>(this); break;
      case Display::OLMH: option.DoGetData = Ew::MakeSlot<&OptionModuleClass::GetOLMHData>(this); break;
      case Display::Slider: option.DoGetData = Ew::MakeSlot<&OptionModuleClass::GetSliderData>(this); break;
      case Display::Choices: option.DoGetData = Ew::MakeSlot<&OptionModuleClass::GetChoiceData>(this); break;
      case Display::Custom: option.DoGetData = row.CustomGetData(this); break;
    }
    // A choice list with a value array needs a search instead of the offset rule. A custom handler
    // still takes precedence in either direction, and with neither the slot stays empty so that
    // the default applies.
    const bool table = row.Choices && row.Choices->Values;
    if (row.CustomInitialize) option.DoInitialize = row.CustomInitialize(this);
    if (row.CustomVal2Id)
      option.SetVal2Id = row.CustomVal2Id(this);
    else if (table)
      option.SetVal2Id = Ew::MakeSlot<&OptionModuleClass::Table_Val2Id>(this);
    if (row.CustomId2Val)
      option.SetId2Val = row.CustomId2Val(this);
    else if (table)
      option.SetId2Val = Ew::MakeSlot<&OptionModuleClass::Table_Id2Val>(this);
  }
}

OptionDataClass* OptionModuleClass::GetOptionData(int32_t index) {
  // Capacity is 0 until Build has run, so a bare base module returns here before it touches the
  // null Items pointer. Positions between RowCount and Capacity hold empty references and also
  // give null.
  if (index < 0 || index >= Capacity || !Items[index]) return nullptr;
  OptionDataClass* option = Items[index];
  option->OptionId = MakeOptionId(ModuleNumber, index);
  return option;
}

const ItemRow* OptionModuleClass::RowOf(const OptionDataClass* option) const {
  if (!option || !Options || option < Options || option >= Options + RowCount) return nullptr;
  // The options lie side by side in one array, so the distance from its start is the row index.
  return &Rows[option - Options];
}

XString OptionModuleClass::ChoiceText(const OptionDataClass* option, int32_t index) const {
  const ItemRow* row = RowOf(option);
  if (!row || !row->Choices || index < 0 || index >= row->Choices->Count) return nullptr;
  // For colour temperature, whose list starts at 8, choice 2 reads entry 10, "Cool2".
  return ChoiceTexts[ChoiceStart[row - Rows] + index];
}

// Each call makes a new courier and drops the option's reference to the previous one. Value is the
// Id even when the text is null because the Id lies outside the list.
void OptionModuleClass::ListCourier(OptionDataClass* option, XString text) {
  auto* courier = Ew::New<OptionCourier>();
  courier->Text = text;
  courier->Value = option->Id;
  option->Data = courier;
}

void OptionModuleClass::GetOffOnData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourier(option, Entry(OffOnTexts, option->Id));
}

void OptionModuleClass::GetOLHData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourier(option, Entry(OLHTexts, option->Id));
}

void OptionModuleClass::GetOLMHData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourier(option, Entry(OLMHTexts, option->Id));
}

void OptionModuleClass::GetChoiceData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourier(option, ChoiceText(option, option->Id));
}

// Needs an option obtained through GetOptionData, since the range is asked for by OptionId, which
// is 0 until a lookup stamps it. Without a range callback Max, Min and Step stay 0.
void OptionModuleClass::GetSliderData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  auto* courier = Ew::New<SliderCourier>();
  if (Link && Link->GetAdjustBarRange)
    Link->GetAdjustBarRange(option->OptionId, Ew::MakeRef<&SliderCourier::OnGetMax, &SliderCourier::OnSetMax>(courier),
                            Ew::MakeRef<&SliderCourier::OnGetMin, &SliderCourier::OnSetMin>(courier),
                            Ew::MakeRef<&SliderCourier::OnGetStep, &SliderCourier::OnSetStep>(courier));
  // Reads the property directly and leaves the option's Value and Id alone, so the courier holds
  // the unmapped number.
  if (option->RefValue.Object && option->RefValue.OnGet) courier->Value = EwOnGetInt32(option->RefValue);
  option->Data = courier;
}

// An index outside the value table leaves the value as it is.
void OptionModuleClass::Table_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  const ItemRow* row = RowOf(option);
  if (!row || !row->Choices || !row->Choices->Values) return;
  if (option->Id >= 0 && option->Id < row->Num) option->Value = row->Choices->Values[option->Id];
}

// A value the table does not hold leaves the index as it is.
void OptionModuleClass::Table_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  const ItemRow* row = RowOf(option);
  if (!row || !row->Choices || !row->Choices->Values) return;
  // Num can be changed on the option, so the smaller count applies: lowering it to 5 hides later
  // entries from the search, while raising it cannot read past the row's values. The first match
  // wins if a value occurs twice.
  const int32_t count = option->Num < row->Num ? option->Num : row->Num;
  for (int32_t i = 0; i < count; ++i)
    if (row->Choices->Values[i] == option->Value) {
      option->Id = i;
      return;
    }
}

OptionDatabaseClass::OptionDatabaseClass(XObject* link, XHandle argument, const DeviceLink* device)
    : XObject(link, argument), Picture(this, 0, device), Audio(this, 0, device), BasicTV(this, 0, device),
      AdvancedTV(this, 0, device) {
  Modules[PictureModule::Number] = &Picture;
  Modules[AudioModule::Number] = &Audio;
  Modules[BasicTVModule::Number] = &BasicTV;
  Modules[AdvancedTVModule::Number] = &AdvancedTV;
}

OptionDataClass* OptionDatabaseClass::GetOptionData(int32_t id) {
  if (id < 0) return nullptr;
  // Id 0x01000003 gives module 1 and index 3, the brightness option.
  uint32_t module = ModuleOf(id);
  if (module >= ModuleCount || !Modules[module]) return nullptr;
  return Modules[module]->GetOptionData(IndexOf(id));
}

const char* PropertyName(Property property) {
  static const char* const names[] = {
      "",
#define OPTION_DATABASE_PROPERTY_NAME(name) #name,
      OPTION_DATABASE_PROPERTIES(OPTION_DATABASE_PROPERTY_NAME)
#undef OPTION_DATABASE_PROPERTY_NAME
  };
  // The names rely on the enumerators following the order of the macro list, with the empty name
  // at 0.
  const auto index = static_cast<size_t>(property);
  return index < sizeof names / sizeof names[0] ? names[index] : "";
}

// Two names with the same module and position would produce duplicate case labels, so such a clash
// stops the build.
const char* OptionIdName(int32_t id) {
  switch (id) {
#define OPTION_DATABASE_ID_NAME(name, module, position) \
  case OPTION_TYPE_##name: return #name;
    OPTION_DATABASE_IDS(OPTION_DATABASE_ID_NAME)
#undef OPTION_DATABASE_ID_NAME
    default: return "";
  }
}

}  // namespace OptionDatabase
