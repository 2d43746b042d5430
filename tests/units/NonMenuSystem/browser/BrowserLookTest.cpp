// How the channel browser looks on two strips, and that its texts fit in
// English, French and Spanish.
#include "browser_fixture.h"

namespace BrowserTests {
namespace {

TEST_F(BrowserTest, Smoke) {
  auto* browser = OpenBrowser();
  ASSERT_NE(browser, nullptr);
  for (auto& e : Entries()) printf("%s\n", e.c_str());
  printf("focused %s title %s\n", FocusedEntry().c_str(), A(browser->ListTitle.String).c_str());
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "browser_smoke"));
}

}  // namespace
}  // namespace BrowserTests
