/*
 * Checks a doubly linked list of text keys and values: insertion, replacement, lookup, deletion by
 * key or prefix, and stepping through with a cursor kept in the list. The fixture makes a new list
 * for each test and frees it afterwards. Its Keys helper walks the links and checks the structure
 * each time it is used, so a test that compares keys also verifies the links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/DoubleChain.h"

namespace {

struct ListFixture : ::testing::Test {
  void SetUp() override { list = DC_New(); }
  void TearDown() override { DC_Free(list); }

  // Keys front to back; also checks that the back links mirror the forward ones.
  std::vector<std::string> Keys() {
    std::vector<std::string> forward;
    const DC_Item* previous = nullptr;
    for (const DC_Item* item = list->first; item; item = item->next) {
      EXPECT_EQ(item->previous, previous);
      forward.push_back(item->key);
      previous = item;
    }
    // For an empty list `previous` is still null, so `last` must be null too.
    EXPECT_EQ(list->last, previous);
    EXPECT_EQ(DC_GetNum(list), static_cast<int32_t>(forward.size()));
    return forward;
  }
  void Fill(std::initializer_list<const char*> keys) {
    // A failed ASSERT leaves Fill but not the test that called it.
    for (const char* key : keys) ASSERT_EQ(DC_Insert(list, key, "v"), DC_OK);
  }

  DC_List* list = nullptr;
};

using DoubleChain = ListFixture;

TEST_F(DoubleChain, ReplacingAValueKeepsTheItemsPlace) {
  Fill({"a", "b", "c"});
  // An existing key gets the new value in its old place, so "a" stays in front.
  EXPECT_EQ(DC_Insert(list, "a", "new"), DC_OK);
  EXPECT_EQ(DC_Insert(list, "b", "v"), DC_OK);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_STREQ(DC_Search(list, "a"), "new");
  EXPECT_EQ(DC_Search(list, "ab"), nullptr);
  EXPECT_EQ(DC_Search(list, ""), nullptr);
}

TEST_F(DoubleChain, KeysCompareWhole) {
  Fill({"CB_1", "CB_10"});
  // "CB_" is a prefix of both keys but equal to neither, so nothing is removed.
  EXPECT_EQ(DC_Delete(list, "CB_"), DC_NOT_FOUND);
  EXPECT_EQ(DC_Delete(list, "CB_1"), DC_OK);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"CB_10"}));
}

TEST_F(DoubleChain, InsertRefusesMissingOrEmptyTexts) {
  struct Case {
    DC_List* list;
    const char* key;
    const char* value;
  };
  const Case cases[] = {{nullptr, "k", "v"}, {list, nullptr, "v"}, {list, "", "v"}, {list, "k", nullptr}, {list, "k", ""}};
  // Every refused call must also leave the list unchanged, as the check below confirms.
  for (const Case& c : cases) EXPECT_EQ(DC_Insert(c.list, c.key, c.value), DC_BAD_ARGUMENT);
  EXPECT_TRUE(Keys().empty());
}

TEST_F(DoubleChain, AdvanceDeleteRemovesFirstAndLastAndKeepsLinks) {
  // Matches sit at both ends, so `first` and `last` both have to move. "y_CB_" has the text but
  // not at its start, and stays.
  Fill({"CB_a", "x", "y_CB_", "CB_b"});
  EXPECT_EQ(DC_AdvanceDelete(list, "CB_"), DC_OK);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"x", "y_CB_"}));
  // A prefix that matches nothing still succeeds; an empty or null one is reported as not found
  // and does not delete everything.
  EXPECT_EQ(DC_AdvanceDelete(list, "none"), DC_OK);
  EXPECT_EQ(DC_AdvanceDelete(list, ""), DC_NOT_FOUND);
  EXPECT_EQ(DC_AdvanceDelete(list, nullptr), DC_NOT_FOUND);
  EXPECT_EQ(Keys().size(), 2u);
  // Appending afterwards shows that `last` was set to a live item.
  Fill({"z"});
  EXPECT_EQ(Keys(), (std::vector<std::string>{"x", "y_CB_", "z"}));
}

TEST_F(DoubleChain, DumpWalksTheListAndSurvivesRemovalOfTheCurrentItem) {
  Fill({"a", "b", "c"});
  const char* key = nullptr;
  const char* value = nullptr;
  // The refused call does not move the cursor: the next one still returns "a".
  EXPECT_EQ(DC_Dump(list, nullptr, &value), DC_BAD_ARGUMENT);
  ASSERT_EQ(DC_Dump(list, &key, &value), DC_OK);
  EXPECT_STREQ(key, "a");
  // The cursor now stands on "b"; removing it moves the cursor on.
  EXPECT_EQ(DC_Delete(list, "b"), DC_OK);
  ASSERT_EQ(DC_Dump(list, &key, &value), DC_OK);
  EXPECT_STREQ(key, "c");
  // The cursor has run off the end; after the clear the empty list gives the same answer.
  EXPECT_EQ(DC_Dump(list, &key, &value), DC_END);
  EXPECT_EQ(DC_Clear(list), DC_OK);
  EXPECT_EQ(DC_Dump(list, &key, &value), DC_END);
  EXPECT_TRUE(Keys().empty());
}

}  // namespace
