/*
 * Loads texts from the compiled TestTable in several languages and compares them with the expected
 * characters, including an accented letter, a line break and a text of 5000 characters.
 */
#include "TestTableStrings.h"
#include "tests/support/runtime_fixture.h"

class StringTableTest : public TestSupport::RuntimeTest {};

TEST_F(StringTableTest, CompiledTextsLoadInEveryLanguage) {
  struct Case {
    XLangId language;
    const XVariant<XStringConst>* record;
    std::u16string expected;
  } cases[] = {
      {EwLangDefault, &TestTable::Menu, u"Menu"},        {EwLangFrench, &TestTable::Menu, u"Menu"},
      {EwLangSpanish, &TestTable::Menu, u"Men\u00fa"},   {EwLangFrench, &TestTable::Picture, u"Image"},
      {EwLangSpanish, &TestTable::Picture, u"Imagen"},   {EwLangDefault, &TestTable::TwoLines, u"Line one\nLine two"},
      {EwLangDefault, &TestTable::Long, std::u16string(5000, u'x')},
  };
  for (const Case& c : cases) {
    EwSetLanguage(c.language);
    XString text = EwGetVariantOfString(c.record);
    // Stops here on null, since building a std::u16string from a null pointer is undefined.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), c.expected);
  }
}
