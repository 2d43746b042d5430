#include "units/OptionDatabase/OptionDatabase.h"

#include "tests/support/runtime_fixture.h"

namespace {

using OptionDatabase::OptionDataClass;

// A module of three item positions, the middle one empty, like the product's
// modules: it stamps the full id on every lookup.
class ThreeItemModule : public OptionDatabase::OptionModuleClass {
  EW_CLASS()
 public:
  ThreeItemModule(XObject* link = nullptr, XHandle argument = 0) : OptionModuleClass(link, argument) {
    Items[0] = &First;
    Items[2] = &Third;
  }
  OptionDataClass* GetOptionData(int32_t index) override {
    if (index < 0 || index >= 3 || !Items[index]) return nullptr;
    Items[index]->OptionId = OptionDatabase::MakeOptionId(Number, index);
    return Items[index];
  }
  // Handlers: count the calls and record what they were given.
  void Prepare(XObject* sender) {
    if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Num = 8;
  }
  void Table2Value(XObject* sender) {
    if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Value = Table[option->Id];
  }
  void Value2Table(XObject* sender) {
    auto* option = Ew::Cast<OptionDataClass>(sender);
    if (!option) return;
    for (int32_t i = 0; i < option->Num; ++i)
      if (Table[i] == option->Value) {
        option->Id = i;
        return;
      }
  }

  uint32_t Number = 1;
  Ew::Ref<OptionDataClass> Items[3];
  OptionDataClass First{this, 0};
  OptionDataClass Third{this, 0};
  int32_t Table[8] = {0, 1, 2, 3, 5, 10, 15, 30};
};

EW_DEFINE_CLASS(ThreeItemModule, OptionDatabase::OptionModuleClass)

class OptionDatabaseTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    db_ = Ew::New<OptionDatabase::OptionDatabaseClass>();
    EwLockObject(db_);
    module_ = Ew::New<ThreeItemModule>();
    db_->Modules[1] = module_;
  }
  void TearDown() override {
    EwUnlockObject(db_);
    RuntimeTest::TearDown();
  }
  OptionDatabase::OptionDatabaseClass* db_ = nullptr;
  ThreeItemModule* module_ = nullptr;
};

TEST_F(OptionDatabaseTest, LookupFollowsModuleNumberAndStampsTheId) {
  EwReclaimMemory();  // the module must be kept alive by the table
  auto* found = db_->GetOptionData(0x01000002);
  ASSERT_EQ(found, &module_->Third);
  EXPECT_EQ(found->OptionId, 0x01000002);
  EXPECT_EQ(db_->GetOptionData(0x01000000), &module_->First);

  struct Case {
    int32_t id;
    const char* why;
  } misses[] = {
      {0x00000000, "module 0"},
      {0x01000001, "empty item position"},
      {0x01000003, "index past the module's table"},
      {0x02000000, "module without an entry"},
      {0x05000000, "module number past the table"},
      {0x7F000000, "largest positive module number"},
      {static_cast<int32_t>(0x81000000u), "product id"},
      {static_cast<int32_t>(0x81000000u) | 0x1000000, "product id of module 0x82"},
  };
  for (const Case& c : misses) EXPECT_EQ(db_->GetOptionData(c.id), nullptr) << c.why;
}

TEST_F(OptionDatabaseTest, DefaultMappingUsesOffset) {
  OptionDataClass& option = module_->First;
  option.Offset = 50;
  option.Id = -50;
  option.Id2Value();
  EXPECT_EQ(option.Value, 0);
  option.Value = 100;
  option.Val2Id();
  EXPECT_EQ(option.Id, 50);
  // No handlers: Initialize and GetData leave the option as it is.
  option.Initialize();
  option.GetData();
  EXPECT_EQ(option.Data.get(), nullptr);
  EXPECT_EQ(option.Num, 0);
}

TEST_F(OptionDatabaseTest, HandlersReceiveTheOptionAndReplaceTheDefaultRule) {
  OptionDataClass& option = module_->First;
  option.Offset = 50;
  option.DoInitialize = Ew::MakeSlot<&ThreeItemModule::Prepare>(module_);
  option.SetId2Val = Ew::MakeSlot<&ThreeItemModule::Table2Value>(module_);
  option.SetVal2Id = Ew::MakeSlot<&ThreeItemModule::Value2Table>(module_);
  EwReclaimMemory();

  option.Initialize();
  EXPECT_EQ(option.Num, 8);
  option.Id = 5;
  option.Id2Value();
  EXPECT_EQ(option.Value, 10);

  struct Case {
    int32_t value, idBefore, idAfter;
  } cases[] = {{10, 0, 5}, {30, 0, 7}, {0, 3, 0}, {7, 2, 2} /* not in the table: Id unchanged */};
  for (const Case& c : cases) {
    option.Value = c.value;
    option.Id = c.idBefore;
    option.Val2Id();
    EXPECT_EQ(option.Id, c.idAfter) << "value " << c.value;
  }
}

}  // namespace
