/*
 * Checks that an option id, built from a module number and an index, is routed to the right module
 * with the right index. Fake modules are planted in the database's two tables, and each records
 * the index it was asked for, so the result shows both the entry reached and the index passed. A
 * second test leaves the tables as the database fills them and expects each option found to carry
 * its full id.
 */
#include "units/ProductOptions/OptionDatabase.h"

#include "tests/support/runtime_fixture.h"

namespace {

using OptionDatabase::OptionDataClass;

// Answers every index with its one option, so a lookup shows which module
// table the database reached and with which index.
class OneOptionModule : public OptionDatabase::OptionModuleClass {
  EW_CLASS()
 public:
  OneOptionModule(XObject* link = nullptr, XHandle argument = 0) : OptionModuleClass(link, argument) {}
  // The same Option is returned for every index, so each lookup overwrites the OptionId of the one
  // before; check it before asking again.
  OptionDataClass* GetOptionData(int32_t index) override {
    Option.OptionId = index;
    return &Option;
  }
  OptionDataClass Option{this, 0};
};

EW_DEFINE_CLASS(OneOptionModule, OptionDatabase::OptionModuleClass)

class ProductOptionDatabaseTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    db_ = Ew::New<SkinBin::OptionDatabaseClass>();
    // The lock keeps the database alive through the EwReclaimMemory call in the test, and it must
    // be undone before the base fixture shuts down.
    EwLockObject(db_);
  }
  void TearDown() override {
    EwUnlockObject(db_);
    RuntimeTest::TearDown();
  }
  static int32_t Id(uint32_t module, int32_t index) { return OptionDatabase::MakeOptionId(module, index); }
  SkinBin::OptionDatabaseClass* db_ = nullptr;
};

TEST_F(ProductOptionDatabaseTest, ProductIdsGoToTheSecondTable) {
  auto* base = Ew::New<OneOptionModule>();
  auto* picture = Ew::New<OneOptionModule>();
  auto* mediaPicture = Ew::New<OneOptionModule>();
  db_->Modules[1] = base;
  db_->ProductModules[1] = picture;       // 0x81
  db_->ProductModules[7] = mediaPicture;  // 0x87
  // From here the fakes have to stay alive through the database's tables alone.
  EwReclaimMemory();

  struct Case {
    int32_t id;
    OptionDataClass* expected;
    int32_t index;
  } cases[] = {
      {Id(1, 4), &base->Option, 4},
      {Id(0x81, 27), &picture->Option, 27},
      {Id(0x87, 0xFFFFFF), &mediaPicture->Option, 0xFFFFFF},
      {Id(0x80, 1), nullptr, 0},  // entry 0 stays empty
      {Id(0x82, 8), nullptr, 0},  // past the module's table
      {Id(0x88, 1), nullptr, 0},  // past the table
      {Id(0xFF, 1), nullptr, 0},
      {Id(5, 1), nullptr, 0},  // past the base table
  };
  for (const Case& c : cases) {
    OptionDataClass* found = db_->GetOptionData(c.id);
    EXPECT_EQ(found, c.expected) << std::hex << c.id;
    if (found) {
      EXPECT_EQ(found->OptionId, c.index) << std::hex << c.id;
    }
  }
}

TEST_F(ProductOptionDatabaseTest, EveryProductModuleSitsInItsEntry) {
  // Indexes one past a module's last option give null: 0x87 still answers 27 below but not 28
  // here.
  for (int32_t id : {0, Id(0x81, 33), Id(0x87, 28), -1})
    EXPECT_EQ(db_->GetOptionData(id), nullptr) << std::hex << id;
  for (int32_t id : {Id(1, 0), Id(4, 3), Id(0x81, 0), Id(0x82, 7), Id(0x83, 33), Id(0x84, 24), Id(0x85, 18),
                     Id(0x86, 16), Id(0x87, 27)}) {
    OptionDataClass* option = db_->GetOptionData(id);
    ASSERT_NE(option, nullptr) << std::hex << id;
    EXPECT_EQ(id, option->OptionId);
  }
}

}  // namespace
