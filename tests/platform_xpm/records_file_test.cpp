// The record database's file: a start that names no real minute is refused
// with the file's path and line, and the records loaded before stay.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/db_records.h"

namespace {

TEST(RecordsFile, StartsMustNameARealLocalMinute) {
  const char* path = "records_start.txt";
  struct Case {
    const char* start;
    bool loads;
  } cases[] = {
      {"2012-01-01T08:00", true},  {"2012-02-29T23:59", true},  {"2012-13-45T99:99", false},
      {"2012-00-10T10:00", false}, {"2011-02-29T10:00", false}, {"2012-04-31T10:00", false},
      {"2012-01-01T24:00", false}, {"2012-01-01T10:60", false}, {"2012-01-01T10:00x", false},
      {"2012-1-1T8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    std::ofstream(path) << "# one timer\nscheduled 101 0 ant 7-1 " << c.start << " 90 0x30000000 WABC-HD | Parade | Live.\n";
    char error[256] = "";
    EXPECT_EQ(DBSIM_LoadRecords(path, error, sizeof error) == 0, c.loads) << error;
    if (!c.loads) {
      EXPECT_EQ(std::string(error).rfind(std::string(path) + ":2: cannot read", 0), 0u) << error;
    }
  }
  std::remove(path);
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
}

}  // namespace
