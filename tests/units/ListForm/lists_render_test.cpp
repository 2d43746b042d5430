// The option list and the system-information list over the simulated set:
// what they show, what they write, how they look and whether their texts fit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/paths.h"
#include "tests/support/set_root.h"
#include "platform/xpm_sim.h"
#include "tests/support/text_fit.h"
#include "tests/units/ListForm/list_fixture.h"
#include "units/Core/Geometry.h"
#include "units/ListForm/OptionList.h"
#include "units/ListForm/SystemInfoList.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Views/Shapes.h"

namespace ListFormTest {

// A ten-choice setting behind an option record: the value it holds and how
// often it was written.
class TenChoices : public XObject {
  EW_CLASS()
 public:
  TenChoices(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t OnGetValue() { return Value; }
  // Counts a write even if the value is unchanged, which lets a test tell a repeated write from
  // none.
  void OnSetValue(int32_t value) {
    Value = value;
    ++Writes;
  }
  // Slot the option calls to set itself up; it takes its number of choices from this object.
  void Initialize(XObject* sender) {
    if (auto* option = Ew::Cast<OptionDatabase::OptionDataClass>(sender)) option->Num = Choices;
  }
  // Month names stand for choice texts that differ by language.
  void GetData(XObject* sender) {
    static const char* const kNames[3][10] = {
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October"},
        {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre"},
        {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre"}};
    auto* option = Ew::Cast<OptionDatabase::OptionDataClass>(sender);
    if (!option) return;
    auto* courier = Ew::New<OptionDatabase::OptionCourier>();
    XLangId language = EwGetLanguage();
    // A language numbered 3 or higher falls back to the English row, and an Id of 10 or more
    // starts again at the first month.
    const char* name = kNames[language < 3 ? language : 0][option->Id % 10];
    XString text = nullptr;
    // The names are UTF-8; the few accented letters are Latin-1.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c) {
      XChar ch = *c;
      // A byte of the form 110xxxxx starts a two-byte character. For "é", C3 A9, the low five bits
      // give 3 << 6 = C0 and the low six bits of the next byte add 29, which makes E9. The test of
      // c[1] keeps a cut-off pair from running past the terminator.
      if ((*c & 0xE0) == 0xC0 && c[1]) {
        ch = static_cast<XChar>(((*c & 0x1F) << 6) | (c[1] & 0x3F));
        // Steps over the second byte, which the loop would otherwise append as a character of its
        // own.
        ++c;
      }
      text = EwConcatStringChar(text, ch);
    }
    courier->Text = text;
    option->Data = courier;
  }
  int32_t Value = 0;
  int32_t Writes = 0;
  int32_t Choices = 10;
};

// Rows of a caption and a value, some headings.
class InfoRows : public ListForm::SystemInfoRecord {
  EW_CLASS()
 public:
  InfoRows(XObject* link, XHandle argument) : SystemInfoRecord(link, argument) {}
  void Initialize() override {
    // Counted before the early return, so repeated calls show up although the rows are built once.
    ++Initialized;
    if (!Rows.empty()) return;
    // A null value marks a heading or a blank line; the other captions end in the ": " that the
    // item later splits at.
    const char* rows[][2] = {{"Miscellaneous Info", nullptr}, {"Build Version: ", "1.4.208"},
                             {"System Time: ", "09:05PM"},    {"TV-Micro Version: ", "M2.11"},
                             {"", nullptr},                   {"Source/Channel Info", nullptr},
                             {"Source Id: ", "1"},            {"Source Type: ", "RF"},
                             {"Source/Channel Status: ", "Channel Acquired"},
                             {"RF Band: ", "Cable"},          {"Channel: ", "7-1"},
                             {"Audio Type: ", "AC3"},         {"Sample Rate: ", "48k"},
                             {"Scan Type: ", "Progressive"}};
    int32_t index = 0;
    for (auto& row : rows) {
      auto* courier = Ew::New<ListForm::SystemInfoCourier>();
      courier->Caption = EwNewStringAnsi(row[0]);
      courier->Value = row[1] ? EwNewStringAnsi(row[1]) : nullptr;
      // Type 1 marks a row with a value, 0 one without.
      courier->Type = row[1] ? 1 : 0;
      courier->ItemIndex = index++;
      Rows.push_back(courier);
    }
  }
  void Refresh() override { ++Refreshed; }
  int32_t OnGetCount() override { return static_cast<int32_t>(Rows.size()); }
  ListForm::SystemInfoCourier* GetRow(int32_t row) override {
    // A row outside the list gives null, so callers may ask past either end.
    return row >= 0 && row < OnGetCount() ? Rows[static_cast<size_t>(row)] : nullptr;
  }
  Ew::RefList<ListForm::SystemInfoCourier> Rows;
  int Initialized = 0;
  int Refreshed = 0;
};

}  // namespace ListFormTest

EW_DEFINE_CLASS(ListFormTest::TenChoices, XObject)
EW_DEFINE_CLASS(ListFormTest::InfoRows, ListForm::SystemInfoRecord)

namespace ListFormTest {
namespace {

using OptionDatabase::OptionDataClass;

// Adds the simulated set to the list fixture: scratch files, lineup, settings, device and option
// database, plus a setting whose value and writes the test can see.
class ListsOverTheSet : public ListsTest {
 protected:
  void SetUp() override {
    // The base comes first, since it provides the root that is sized and filled below.
    ListsTest::SetUp();
    // The scratch root is in use before the lineup and settings are loaded, so the set works on
    // the test's own files.
    ASSERT_TRUE(scratch_.Make("tvset-lists"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    // Auto objects live only as long as something refers to them; the lock keeps this same device
    // for the whole test.
    EwLockObject(device);
    device->Initialize();
    db = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(db);
    setting = Ew::New<TenChoices>();
    EwLockObject(setting);
    root->Initialize(XPoint{480, 320});
    // Added before any list, so it lies behind them and gives the pictures a fixed ground.
    auto* background = Ew::New<Views::Rectangle>();
    background->OnSetBounds(Core::MakeRect(0, 0, 480, 320));
    background->OnSetColor(XColor{16, 32, 64, 255});
    root->Add(background, 0);
  }
  void TearDown() override {
    EwUnlockObject(setting);
    EwUnlockObject(db);
    EwUnlockObject(device);
    ListsTest::TearDown();
    // The scratch files go last, after the objects of the set are unlocked and the base is torn
    // down.
    scratch_.Remove();
  }
  // The screen-saver option made into a ten-choice option of the test's setting.
  int32_t TenChoiceOption(int32_t current) {
    OptionDataClass* option = db->GetOptionData(OptionDatabase::OPTION_TYPE_SCREEN_SAVER_DELAY);
    // Reads and writes of the option now reach the setting, where they can be checked and counted.
    option->RefValue = Ew::MakeRef<&TenChoices::OnGetValue, &TenChoices::OnSetValue>(setting);
    option->DoInitialize = Ew::MakeSlot<&TenChoices::Initialize>(setting);
    option->DoGetData = Ew::MakeSlot<&TenChoices::GetData>(setting);
    // With both conversions cleared and the offset at 0, the stored value is the choice number
    // itself: choice 8 is kept as 8.
    option->SetVal2Id = XSlot{};
    option->SetId2Val = XSlot{};
    option->Offset = 0;
    // Set directly and not through OnSetValue, so preparing the option does not count as a write.
    setting->Value = current;
    return OptionDatabase::OPTION_TYPE_SCREEN_SAVER_DELAY;
  }
  // Opens an option list at (40, 40) with the option id in the open parameter.
  ListForm::OptionList* OpenOptionList(int32_t optionId) {
    auto* list = Ew::New<ListForm::OptionList>();
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = optionId;
    root->Add(list, 0);
    root->OnSetFocus(list);
    list->Initialize(Primitives::NewRoutingParameter(root, open));
    // Moved after Initialize, because the list works out its own size there; moving keeps that
    // size.
    list->OnSetBounds(Core::RectMove(list->Bounds, XPoint{40, 40}));
    Cycle();
    Cycle();
    return list;
  }
  // Texts of the visible items from the first control on; unlike ShownRows it does not ask whether
  // they are enabled.
  std::vector<std::string> ShownTexts(Primitives::KeyRoutingListForm* list) {
    std::vector<std::string> texts;
    for (int32_t k = 0; Forms::Ctrl* ctrl = list->GetCtrlAt(k); ++k)
      if (auto* item = Ew::Cast<ListForm::ListItem>(ctrl); item && item->Visible) texts.push_back(A(item->Text));
    return texts;
  }

  SkinBin::Wrapper* device = nullptr;
  SkinBin::OptionDatabaseClass* db = nullptr;
  TenChoices* setting = nullptr;

 private:
  TestSupport::ScratchSetRoot scratch_;
};

TEST_F(ListsOverTheSet, OptionListSizesItselfToItsChoices) {
  struct Case {
    const char* name;
    int32_t choices;
    bool timeZone;
    XPoint size;
  };
  // Height grows with the shown rows up to six: three more rows add 87, or 29 each, to go from 85
  // to 172. Nine and ten choices therefore have the same height. The list is 40 wider than its
  // controls, 190 for 150 and 260 for 220.
  const Case cases[] = {{"three choices", 3, false, {190, 85}},
                        {"ten choices show six", 10, false, {190, 172}},
                        {"the time zone's rows are wider", 9, true, {260, 172}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before opening, because the option asks for the number while the list initializes.
    setting->Choices = c.choices;
    int32_t id = c.timeZone ? OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR : TenChoiceOption(0);
    ListForm::OptionList* list = OpenOptionList(id);
    EXPECT_EQ(Core::RectSize(list->Bounds), c.size);
    EXPECT_EQ(Core::RectWidth(list->GetCtrlAt(0)->Bounds), c.timeZone ? 220 : 150);
    // The test puts the ten-choice option on choice 0, so nothing lies above and more lies below
    // only past six choices. The time zone opens on its own current value, so its arrows are left
    // unchecked.
    if (!c.timeZone) {
      EXPECT_FALSE(list->UpIndicator.Enabled);
      EXPECT_EQ(list->DownIndicator.Enabled, c.choices > 6);
    }
    root->Remove(list);
  }
}

TEST_F(ListsOverTheSet, OptionListOpensOnTheCurrentChoiceAndWritesTheActivatedOne) {
  ListForm::OptionList* list = OpenOptionList(TenChoiceOption(8));
  // Choice 8 of ten opens on the last full window, choices 4 to 9, which puts September at control
  // 4.
  EXPECT_EQ(ShownTexts(list), (std::vector<std::string>{"May", "June", "July", "August", "September", "October"}));
  EXPECT_EQ(FocusPosition(list), 4);
  EXPECT_TRUE(list->UpIndicator.Enabled);
  EXPECT_FALSE(list->DownIndicator.Enabled);
  // Opening the list must read the setting without writing it back.
  EXPECT_EQ(setting->Writes, 0);

  signals->List = list;
  list->OnSetOnValueChanged(Ew::MakeSlot<&Signals::Changed>(signals));
  // OK on the current choice still writes it and reports once.
  EXPECT_EQ(Key(Core::Ok), list->GetCtrlAt(4));
  EXPECT_EQ(setting->Value, 8);
  EXPECT_EQ(setting->Writes, 1);
  EXPECT_EQ(signals->Seen, std::vector<std::string>{"changed:list"});
  // Down twice wraps past the last choice to the first.
  Key(Core::Down);
  Key(Core::Down);
  Key(Core::Ok);
  EXPECT_EQ(setting->Value, 0);
  EXPECT_EQ(setting->Writes, 2);
}

TEST_F(ListsOverTheSet, OptionListWithoutAnOptionHasNoRowsAndWritesNothing) {
  // This id has no option behind it.
  ListForm::OptionList* list = OpenOptionList(0x03FFFFFF);
  EXPECT_EQ(list->ItemNum, 0);
  EXPECT_EQ(FocusPosition(list), -1);
  EXPECT_EQ(Core::RectHeight(list->Bounds), 0);
  signals->List = list;
  list->OnSetOnValueChanged(Ew::MakeSlot<&Signals::Changed>(signals));
  // With no row focused, nothing takes the key.
  EXPECT_EQ(Key(Core::Ok), nullptr);
  // Called directly, since no key can reach a row here. It still reports a change, although there
  // is no option to write to.
  list->DoActivate(list->GetCtrlAt(0));
  EXPECT_EQ(signals->Seen, std::vector<std::string>{"changed:list"});
  // Its getter still hands out an empty row.
  auto* row = Ew::Cast<ListForm::ListCourier>(ListForm::ListDataSource::GetOptionItemData(list->DataSource, 2));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Text.get(), nullptr);
}

TEST_F(ListsOverTheSet, SystemInfoRowsSplitAtTheirSeparatorAndPageByTen) {
  auto* list = Ew::New<ListForm::SystemInfoList>();
  auto* rows = Ew::New<InfoRows>();
  // Set before Open, as a list without a record shows the device's own pages.
  list->OnSetRecord(rows);
  Open(list);
  EXPECT_EQ(rows->Initialized, 1);
  EXPECT_EQ(rows->Refreshed, 1);
  EXPECT_EQ(ShownRows(list).size(), 10u);
  // The item shows caption and value joined into one text.
  EXPECT_EQ(A(Ew::Cast<ListForm::ListItem>(list->GetCtrlAt(2))->Text), "System Time: 09:05PM");

  struct Case {
    const char* text;
    const char* caption;
    const char* value;
  };
  // The split falls after the first ": ", which stays with the caption, so a later ": " belongs to
  // the value. The colon in 09:05 has no space after it and does not count. Without a separator
  // the whole text is the caption and the value is empty.
  const Case cases[] = {{"Build Version: 1.4.208", "Build Version: ", "1.4.208"},
                        {"Miscellaneous Info", "Miscellaneous Info", ""},
                        {"Time: 09:05: PM", "Time: ", "09:05: PM"}};
  auto* item = Ew::Cast<ListForm::SystemInfoItem>(list->GetCtrlAt(9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    item->OnSetText(EwNewStringAnsi(c.text));
    auto* courier = Ew::Cast<ListForm::SystemInfoCourier>(item->GetData(nullptr));
    ASSERT_NE(courier, nullptr);
    EXPECT_EQ(A(courier->Caption), c.caption);
    EXPECT_EQ(A(courier->Value), c.value);
  }
  // The cases overwrote the text of the last shown item; reloading fetches the record's rows
  // again.
  list->Reload();
  Cycle();

  // OK is taken by the row and changes nothing.
  EXPECT_EQ(Key(Core::Ok), list->GetCtrlAt(0));
  EXPECT_EQ(Key(Core::SkipForward), list);
  // A page forward from row 0 leads to row 10. A window starting there would run past the 14 rows,
  // so it stops at rows 4 to 13 and the focus is at 10 - 4 = 6.
  EXPECT_EQ(ShownRows(list), (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(FocusPosition(list), 6);
  EXPECT_EQ(Key(Core::SkipBack), list);
  EXPECT_EQ(ShownRows(list).front(), 0);
}

TEST_F(ListsOverTheSet, SystemInfoListShowsTheDevicePagesByDefault) {
  auto* list = Ew::New<ListForm::SystemInfoList>();
  Open(list);
  EXPECT_EQ(list->GetItemsCount(), 45);
  std::vector<std::string> texts;
  for (int32_t k = 0; k < 3; ++k) texts.push_back(A(Ew::Cast<ListForm::ListItem>(list->GetCtrlAt(k))->Text));
  // The source type expected further down is RF, so a set that starts on another source must fail
  // here with a clear reason.
  ASSERT_EQ(device->GetSourceType(device->GetCurrentSource(0)), 1) << "the default set starts on its tuner";
  EXPECT_EQ(texts[0], "Miscellaneous Info");
  EXPECT_EQ(texts[1], "  Build Version: " + A(device->GetFirmwareVersion()));
  // The time itself varies, so the check covers just the start of the text.
  EXPECT_EQ(texts[2].rfind("  System Time: ", 0), 0u);
  // The rows split back into the pages' caption and value.
  auto* courier =
      Ew::Cast<ListForm::SystemInfoCourier>(ListForm::ListDataSource::GetSystemInfoItemData(list->DataSource, 7));
  ASSERT_NE(courier, nullptr);
  // The two leading spaces that indent rows under a heading remain part of the caption after the
  // split.
  EXPECT_EQ(A(courier->Caption), "  Source Type: ");
  EXPECT_EQ(A(courier->Value), "RF");
  EXPECT_EQ(ShownRows(list).size(), 10u);
}

TEST_F(ListsOverTheSet, ListsLookAsDesignedAndFitTheirTextsInEachLanguage) {
  struct Shot {
    const char* name;
    bool options;
  };
  for (const Shot& shot : {Shot{"option_list_ten", true}, Shot{"system_info_list", false}}) {
    SCOPED_TRACE(shot.name);
    Primitives::KeyRoutingListForm* list = nullptr;
    if (shot.options) {
      list = OpenOptionList(TenChoiceOption(8));
    } else {
      auto* info = Ew::New<ListForm::SystemInfoList>();
      info->OnSetRecord(Ew::New<InfoRows>());
      info->OnSetBounds(Core::MakeRect(20, 20, 460, 290));
      Open(info);
      list = info;
    }
    // Draws pending changes into the canvas before it is compared. The picture is taken before the
    // languages are switched.
    root->Update();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, shot.name));
    // Runtime languages: 0 English, 1 French, 2 Spanish.
    for (XLangId language : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "language " << language);
      EwSetLanguage(language);
      // Texts already in the items keep their old language; the reload and the cycle fetch them
      // anew, and GetData then picks the names by the language just set.
      list->Reload();
      Cycle();
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(list), std::vector<std::string>{});
    }
    // The language is global, so it goes back to English for the next picture and for later tests.
    EwSetLanguage(0);
    root->Remove(list);
  }
}

}  // namespace
}  // namespace ListFormTest
