// The simulated set's guide from XMLTV listings: times, channel numbers and
// ratings as grabbers write them, what a listing may not do, the load into
// the guide database, and the repository's own listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/guide_listing.h"
#include "platform/xmltv.h"
#include "platform/xpm_channel_info.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_time.h"
#include "tests/support/set_root.h"

namespace {

// Takes the month from 1 and the full year, and turns them into the counts from 0 and from 1900
// that tm uses. timegm ignores the host's time zone, so the expected values are the same on every
// machine: 1 January 2012 at 13:00 gives 1325422800.
int64_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<int64_t>(timegm(&tm));
}

// Seconds of a local time as the set's lists count them: since 1970, as if
// the set's local time were UTC.
int64_t Local(int year, int month, int day, int hour, int minute) { return Utc(year, month, day, hour, minute); }

// The guide counts network seconds (instants): those of a local time of the
// set's zone, and the local time of network seconds, each through the
// middleware.
int64_t Network(int64_t local) {
  std::time_t value = static_cast<std::time_t>(local);
  std::tm broken{};
  // Undoes Local and gives back the fields of the local time. They go over unchanged, as
  // XPM_LocalTime also counts months from 0 and years from 1900.
  gmtime_r(&value, &broken);
  uint32_t seconds = 0;
  XPM_LocalTime time{broken.tm_sec, broken.tm_min, broken.tm_hour, broken.tm_mday, broken.tm_mon, broken.tm_year,
                     0, 0, 0};
  // An EXPECT, since a function that returns a value cannot use ASSERT. After a failure the result
  // is 0.
  EXPECT_EQ(0, XPM_LocalTime2NetworkSeconds(time, &seconds));
  return seconds;
}
int64_t LocalOf(int64_t network) {
  XPM_LocalTime time{};
  EXPECT_EQ(0, XPM_NetworkSeconds2LocalTime(static_cast<uint32_t>(network), &time));
  // The local fields are counted as if they were UTC, so the result compares directly with Local.
  // On a set five hours behind, the instant Utc(2012, 1, 1, 13, 0) comes back as Local(2012, 1, 1,
  // 8, 0).
  std::tm broken{};
  broken.tm_sec = time.second, broken.tm_min = time.minute, broken.tm_hour = time.hour;
  broken.tm_mday = time.day, broken.tm_mon = time.month, broken.tm_year = time.year;
  return static_cast<int64_t>(timegm(&broken));
}

bool ReadText(const std::string& xml, xmltv::Listing* listing, std::string* why) {
  return xmltv::Read(xml.data(), xml.size(), listing, why);
}

// The offset is subtracted to reach UTC: 08:00 at -0500 is 13:00, 08:00 at +0130 is 06:30, and
// 23:00 at -0800 on 29 February is 07:00 on 1 March. Without an offset the time is UTC, and
// seconds or the whole time of day may be left out. Refused are dates that do not exist, an offset
// without its sign or its four digits, anything after the offset, times before 1970 and a bare
// year.
TEST(XmltvTimes, ReadAsGrabbersWriteThem) {
  struct Case {
    const char* text;
    bool valid;
    int64_t seconds;
  } const cases[] = {
      {"20120101080000 -0500", true, Utc(2012, 1, 1, 13, 0)},
      {"20120101080000 +0130", true, Utc(2012, 1, 1, 6, 30)},
      {"20120101080000", true, Utc(2012, 1, 1, 8, 0)},
      {"201201010815", true, Utc(2012, 1, 1, 8, 15)},
      {"20120101", true, Utc(2012, 1, 1, 0, 0)},
      {"20120229230000 -0800", true, Utc(2012, 3, 1, 7, 0)},
      {"20110229000000", false, 0},
      {"20121301000000", false, 0},
      {"20120101250000", false, 0},
      {"20120101080000 0500", false, 0},
      {"20120101080000 -05", false, 0},
      {"20120101080000 -0500x", false, 0},
      {"19691231235959", false, 0},
      {"2012", false, 0},
      {"", false, 0},
      {"banana", false, 0},
  };
  for (const Case& c : cases) {
    int64_t seconds = -1;
    EXPECT_EQ(c.valid, xmltv::ParseTime(c.text, &seconds)) << c.text;
    // The seconds count only for a valid text; what a refused one leaves in them is not laid down
    // here.
    if (c.valid) {
      EXPECT_EQ(c.seconds, seconds) << c.text;
    }
  }
}

TEST(XmltvChannels, NumbersFromDisplayNames) {
  // A point, a hyphen or an underscore may part the two numbers, and a number alone has the minor
  // 0. Text may follow after a space, as in "4-1 WNBC-HD", but not directly, as in "2.x". Zero,
  // five digits and a third part are no channel number.
  struct Case {
    const char* text;
    bool number;
    int32_t major, minor;
  } const cases[] = {
      {"2.1", true, 2, 1},   {"2-1", true, 2, 1},     {"13_3", true, 13, 3},       {"13", true, 13, 0},
      {" 7.2 ", true, 7, 2}, {"4-1 WNBC-HD", true, 4, 1}, {"WNBC-HD", false, 0, 0}, {"0", false, 0, 0},
      {"12345", false, 0, 0}, {"2.x", false, 0, 0},    {"2.1.3", false, 0, 0},      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that both are written: "13" must set the minor to 0, not merely leave
    // it.
    int32_t major = -1, minor = -1;
    EXPECT_EQ(c.number, xmltv::ParseChannelNumber(c.text, &major, &minor)) << c.text;
    if (c.number) {
      EXPECT_EQ(c.major, major) << c.text;
      EXPECT_EQ(c.minor, minor) << c.text;
    }
  }
}

TEST(XmltvRatings, VChipMovieAndCanadianValues) {
  // The age rating and its content letters share one word. The rows give D as 0x01000000, L as
  // 0x00100000, S as 0x00010000 and V as 0x00001000, so TV-PG with D and L is 0x31100000. A letter
  // that the age rating does not take is dropped, as D is from TV-MA and V from TV-G, while an
  // unknown rating gives 0.
  const std::pair<const char*, uint32_t> tv[] = {
      {"TV-Y", 0x100},          {"TV-Y7", 0x200},         {"TV-Y7-FV", 0x210},       {"TV-Y7 FV", 0x210},
      {"TV-G", 0x20000000},     {"TV-PG", 0x30000000},    {"TV-PG-DL", 0x31100000},  {"TV-14 (D,L,S,V)", 0x41111000},
      {"tv-ma-lsv", 0x50111000}, {"TV-MA-D", 0x50000000}, {"TV-G-V", 0x20000000},    {"TV-X", 0},
      {"PG", 0},                {"", 0},
  };
  for (const auto& [value, word] : tv) EXPECT_EQ(word, xmltv::TvRatingWord(value)) << value;
  // Zero means that the text is no movie rating at all, which differs from "N/A" with its own code
  // 1.
  const std::pair<const char*, uint32_t> movie[] = {{"G", 2},  {"PG", 3},   {"PG-13", 4}, {"R", 5},   {"NC-17", 6},
                                                    {"X", 7},  {"NR", 8},   {"N/A", 1},   {"TV-14", 0}, {"14+", 0}};
  for (const auto& [value, code] : movie) EXPECT_EQ(code, xmltv::MovieRatingCode(value)) << value;
  // The same letter stands for different codes in the two systems: "E" is 1 in the English one and
  // 16 in the French, so the caller must say which it reads. A value of the other system gives 0,
  // as "8 ans+" does in English.
  struct Canadian {
    const char* value;
    bool french;
    int32_t code;
  } const canadian[] = {{"E", false, 1},      {"C", false, 2},       {"C8+", false, 3},      {"G", false, 4},
                        {"PG", false, 5},     {"14+", false, 6},     {"18+", false, 7},      {"E", true, 16},
                        {"G", true, 32},      {"8 ans+", true, 48},  {"13 ans +", true, 64}, {"16 ans+", true, 80},
                        {"18 ans+", true, 96}, {"PG", true, 0},      {"8 ans+", false, 0}};
  for (const Canadian& c : canadian) EXPECT_EQ(c.code, xmltv::CanadianRatingCode(c.value, c.french)) << c.value;
}

TEST(XmltvListing, ChannelsProgrammesTextsAndRatings) {
  // Of the nine programmes four can be kept. The others each break one rule, so a change to one
  // rule shows in the count of those skipped.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tv SYSTEM "xmltv.dtd">
<tv generator-info-name="test">
  <channel id="wabc"><display-name>WABC-HD</display-name><display-name>7.1 WABC-HD</display-name></channel>
  <channel id="three"><lcn>3</lcn><display-name>W03LP</display-name></channel>
  <channel id="nameless"><display-name>Somewhere</display-name></channel>
  <programme start="20120101080000 -0500" stop="20120101093000 -0500" channel="wabc">
    <title lang="fr">Le Téléjournal</title>
    <title lang="en">The News</title>
    <sub-title>Édition spéciale</sub-title>
    <desc>Première partie — avec ☃ neige.</desc>
    <category>News</category>
    <category>Talk</category>
    <rating system="VCHIP"><value>TV-14-DL</value></rating>
    <rating system="MPAA"><value>PG-13</value></rating>
    <rating system="Régie du cinéma du Québec"><value>13 ans+</value></rating>
  </programme>
  <programme start="20120101093000 -0500" channel="wabc"><title>Without end</title></programme>
  <programme start="20120101100000 -0500" stop="20120101110000 -0500" channel="wabc">
    <title>Next</title>
    <rating system="Canadian Parental Rating"><value>PG</value></rating>
  </programme>
  <programme start="20120101120000 -0500" channel="wabc"><title>Last without end</title></programme>
  <programme start="20120101080000" stop="20120101090000" channel="three"><title>Analog</title></programme>
  <programme start="20120101080000" stop="20120101070000" channel="three"><title>Backwards</title></programme>
  <programme start="20120101080000" stop="20120101090000" channel="nameless"><title>Nowhere</title></programme>
  <programme start="20120101080000" stop="20120101090000" channel="undeclared"><title>Unknown</title></programme>
  <programme start="noon" stop="20120101090000" channel="three"><title>No start</title></programme>
</tv>)";
  xmltv::Listing listing;
  std::string why;
  ASSERT_TRUE(ReadText(xml, &listing, &why)) << why;
  // An ASSERT, because the entries 0 to 3 are read below. They stand in the order of the listing.
  ASSERT_EQ(4u, listing.programmes.size());
  EXPECT_EQ(5, listing.skipped) << "the last without an end, backwards, no number, undeclared, no start";
  const xmltv::Programme& news = listing.programmes[0];
  // The number comes from the channel's second display name, "7.1 WABC-HD", as the first holds
  // none; the name is kept without the number.
  EXPECT_EQ(7, news.major);
  EXPECT_EQ(1, news.minor);
  EXPECT_EQ("WABC-HD", news.channel);
  EXPECT_EQ("Le T\xe9l\xe9journal", news.title) << "the first title, in Latin-1";
  // The literal is split because a hex escape takes every hex digit that follows: "\xc9d" would be
  // read as one character. The title above needs no split, since l and j are no hex digits.
  EXPECT_EQ("\xc9" "dition sp\xe9" "ciale", news.subtitle);
  EXPECT_EQ("Premi\xe8re partie ? avec ? neige.", news.description) << "what Latin-1 lacks reads ?";
  // Two categories are given and the first is kept.
  EXPECT_EQ("News", news.category);
  EXPECT_EQ(Utc(2012, 1, 1, 13, 0), news.start);
  EXPECT_EQ(Utc(2012, 1, 1, 14, 30), news.stop);
  // One word holds both American ratings: TV-14 with D and L in the high bits, and the movie code
  // 4 for PG-13 in the low ones.
  EXPECT_EQ(0x41100000u | 4u, news.us_rating);
  // The name of the rating system chooses the French table, where 13 years is 64.
  EXPECT_EQ(64, news.canadian_rating);
  EXPECT_EQ("Without end", listing.programmes[1].title);
  // It starts at 09:30 and takes the start of "Next", 10:00 at -0500, as its end. The last
  // programme of the channel has none after it to take an end from and is skipped.
  EXPECT_EQ(Utc(2012, 1, 1, 15, 0), listing.programmes[1].stop) << "until the next programme of its channel";
  EXPECT_EQ(5, listing.programmes[2].canadian_rating);
  EXPECT_EQ(0u, listing.programmes[2].us_rating);
  const xmltv::Programme& analog = listing.programmes[3];
  // The number comes from the lcn element, because the display name "W03LP" gives none.
  EXPECT_EQ(3, analog.major);
  EXPECT_EQ(0, analog.minor);
  EXPECT_EQ("W03LP", analog.channel);
}

// The compact form keeps each category and channel name once, and as many
// programmes as the cap allows; one more refuses the listing.
TEST(XmltvListing, KeepsTextsOnceAndProgrammesUpToTheCap) {
  // Builds programmes without an end, an hour apart: the second starts at 20120101010000. The
  // remainder by 24 keeps the hour valid however many are asked for, so the start times repeat
  // from the 25th on.
  auto listing = [](size_t count) {
    std::string xml = "<tv><channel id=\"c\"><display-name>4.1 WNBC</display-name></channel>";
    for (size_t i = 0; i < count; ++i)
      xml += "<programme start=\"" + std::to_string(20120101000000 + (i % 24) * 10000) + "\" channel=\"c\"><title>T" +
             std::to_string(i) + "</title><category>News</category></programme>";
    return xml + "</tv>";
  };
  xmltv::Records records;
  std::string why;
  std::string two = listing(2);
  ASSERT_TRUE(xmltv::ReadRecords(two.data(), two.size(), &records, &why)) << why;
  ASSERT_EQ(1u, records.programmes.size()) << "the last, without an end, is left out";
  // A record does not hold its texts but refers to them, and Text looks them up in the records
  // they were read into.
  const xmltv::ProgrammeRecord& first = records.programmes[0];
  EXPECT_STREQ("T0", records.Text(first.title));
  EXPECT_STREQ("WNBC", records.Text(first.channel));
  EXPECT_STREQ("News", records.Text(first.category));
  EXPECT_STREQ("", records.Text(first.description));
  // The length is given because the literal contains zeros and would otherwise end at the first.
  // The 17 bytes are an empty text, then T0, News, T1 and WNBC, each with its own zero. T1 is
  // there although its programme was left out.
  EXPECT_EQ(std::string("\0T0\0News\0T1\0WNBC\0", 17), records.texts) << "News once, the name once";

  std::string full = listing(xmltv::MaxProgrammes);
  // Makes sure that the size limit is not reached first, so that the next refusal can only be
  // about the number of programmes.
  ASSERT_LE(full.size(), xmltv::MaxListingBytes);
  EXPECT_TRUE(xmltv::ReadRecords(full.data(), full.size(), &records, &why)) << why;
  std::string over = listing(xmltv::MaxProgrammes + 1);
  EXPECT_FALSE(xmltv::ReadRecords(over.data(), over.size(), &records, &why));
  EXPECT_EQ("more than " + std::to_string(xmltv::MaxProgrammes) + " programmes", why);
}

TEST(XmltvListing, RefusesWhatIsNoListing) {
  struct Case {
    const char* name;
    std::string xml;
  } const cases[] = {
      {"no XML", "this is no listing"},
      {"unclosed", "<tv><channel id='a'>"},
      {"another root", "<schedule/>"},
      {"empty", ""},
      {"entities", "<!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]><tv>&b;</tv>"},
      {"deep", std::string(200, ' ') + [] {
         // As many elements are closed as opened, so the text is well-formed and its depth is what
         // there is to refuse.
         std::string open, close;
         for (int i = 0; i < 100; ++i) {
           open += "<a>";
           close += "</a>";
         }
         return "<tv>" + open + close + "</tv>";
       }()},
  };
  for (const Case& c : cases) {
    // New for each case, or a reason left by an earlier case would satisfy the check that one was
    // given.
    xmltv::Listing listing;
    std::string why;
    EXPECT_FALSE(ReadText(c.xml, &listing, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  xmltv::Listing listing;
  std::string why;
  // A listing without programmes is still a listing, unlike the empty text above.
  EXPECT_TRUE(ReadText("<tv/>", &listing, &why)) << why;
  EXPECT_TRUE(listing.programmes.empty());
}

class GuideLoad : public ::testing::Test {
 protected:
  // The scratch root comes first, so that what is loaded and saved afterwards belongs to it. The
  // zone is set before the clock, because the local time given is meant in that zone.
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-listing"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    // The listings' stations keep Eastern time; the set is there, at 08:00.
    ASSERT_EQ(0, XPM_SetTimeZone(5, 0));
    // The fields run from seconds up to the year, with months from 0 and years from 1900: 08:00 on
    // 1 January 2012.
    ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 0, 8, 1, 0, 112, 0, 0, 0}));
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    DBSIM_ResetSchedule();
  }
  // The records and the schedule are put back for the tests that follow while the scratch root
  // still exists. The load's result is not checked, as tear-down goes on either way.
  void TearDown() override {
    char error[256] = "";
    DBSIM_LoadRecords(nullptr, error, sizeof error);
    DBSIM_ResetSchedule();
    scratch_.Remove();
  }
  // Writes to the same name each time, so a second listing replaces the first on the disk. The
  // stream is a temporary that closes at the end of its statement, so the file is complete when
  // its path is returned.
  std::string Write(const std::string& xml) {
    std::string path = scratch_.path() + "/listing.xml";
    std::ofstream(path) << xml;
    return path;
  }
  TestSupport::ScratchSetRoot scratch_;
};

TEST_F(GuideLoad, ProgrammesMoveToTheSetsClock) {
  std::string path = Write(R"(<tv>
  <channel id="c"><display-name>4.1</display-name></channel>
  <programme start="20120101130000 +0000" stop="20120101141501 +0000" channel="c">
    <title>Skiing</title><desc>Downhill.</desc><category>Sports</category>
    <rating system="VCHIP"><value>TV-G</value></rating>
    <rating system="CHVRS"><value>14+</value></rating>
  </programme>
</tv>)");
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadGuide(path.c_str(), error, sizeof error)) << error;
  EXPECT_EQ(1, DBSIM_GuideProgrammes());
  DB_ProgramInfo info{};
  // 08:30 lies inside the programme: the guide is asked for an instant and answers with the
  // programme that covers it.
  ASSERT_EQ(0, DB_Get_Program_Info(4, 1, Network(Local(2012, 1, 1, 8, 30)), 0, 0, &info));
  EXPECT_EQ(Utc(2012, 1, 1, 13, 0), info.start_seconds);
  EXPECT_EQ(Local(2012, 1, 1, 8, 0), LocalOf(info.start_seconds)) << "13:00 UTC is 08:00 on a set five hours behind";
  // From 13:00:00 to 14:15:01 are 75 minutes and one second, which makes 76.
  EXPECT_EQ(76, info.duration) << "whole minutes, rounded up";
  EXPECT_STREQ("Skiing", info.title);
  EXPECT_EQ(0x20000000, info.number1);
  EXPECT_EQ(6, info.number2);
  EXPECT_NE(0, DB_Get_Program_Info(2, 1, Network(Local(2012, 1, 1, 8, 30)), 0, 0, &info))
      << "the listing replaced the guide";

  // A listing that cannot be read leaves the guide as it was.
  std::string bad = Write("<tv><programme>");
  EXPECT_NE(0, DBSIM_LoadGuide(bad.c_str(), error, sizeof error));
  EXPECT_NE(std::string::npos, std::string(error).find("line")) << error;
  // The same question as before the failed load. It must still be answered, although the file the
  // guide came from has been overwritten.
  EXPECT_EQ(0, DB_Get_Program_Info(4, 1, Network(Local(2012, 1, 1, 8, 30)), 0, 0, &info));
  EXPECT_NE(0, DBSIM_LoadGuide((scratch_.path() + "/absent.xml").c_str(), error, sizeof error));
  // Too large to be a listing: refused before it is read.
  std::string large = scratch_.path() + "/large.xml";
  std::ofstream(large) << "<tv>";
  // Stretches the file to one byte over the limit without writing that much. The word looked for
  // in the message tells this refusal from one by the parser.
  ASSERT_EQ(0, truncate(large.c_str(), static_cast<off_t>(xmltv::MaxListingBytes) + 1));
  EXPECT_NE(0, DBSIM_LoadGuide(large.c_str(), error, sizeof error));
  EXPECT_NE(std::string::npos, std::string(error).find("larger")) << error;
}

// The listing gives instants, which the guide keeps; the set shows them in
// its zone, with daylight time in summer when the viewer observes it, and
// moves them when the zone or daylight saving changes.
TEST_F(GuideLoad, TimesFollowTheSetsZoneAndDaylightSaving) {
  std::string path = Write(R"(<tv>
  <channel id="c"><display-name>4.1</display-name></channel>
  <programme start="20120102120000 +0000" stop="20120102130000 +0000" channel="c"><title>Winter</title></programme>
  <programme start="20120704120000 +0000" stop="20120704130000 +0000" channel="c"><title>Summer</title></programme>
</tv>)");
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadGuide(path.c_str(), error, sizeof error)) << error;
  // Alaska, Hawaii, Pacific, Mountain, Central, Eastern, Atlantic,
  // Newfoundland, Samoa: minutes from GMT in standard time.
  const int offsets[] = {-540, -600, -480, -420, -360, -300, -240, -210, -660};
  // Runs all nine zones without daylight saving and then with it, on the one guide loaded above.
  // Nothing is loaded again, so the shown times must follow the setting alone.
  for (int observed = 0; observed <= 1; ++observed)
    for (int zone = 0; zone < 9; ++zone) {
      SCOPED_TRACE(std::to_string(zone) + (observed ? ", daylight saving observed" : ""));
      ASSERT_EQ(0, XPM_SetTimeZone(zone, observed));
      DB_ProgramInfo winter{}, summer{};
      // Asked with 0, the guide answers with the winter programme, although that is not on air at
      // that instant.
      ASSERT_EQ(0, DB_Get_Program_Info(4, 1, 0, 0, 0, &winter));
      EXPECT_STREQ("Winter", winter.title);
      // The stored instant is the same in every zone; only its local reading below moves. In
      // Newfoundland, 210 minutes behind, 12:00 UTC reads 08:30.
      EXPECT_EQ(Utc(2012, 1, 2, 12, 0), winter.start_seconds);
      EXPECT_EQ(Local(2012, 1, 2, 12, 0) + offsets[zone] * 60, LocalOf(winter.start_seconds));
      // The start of one programme is the key to the next one of the channel.
      ASSERT_EQ(0, DB_Get_Program_Info_Next(4, 1, winter.start_seconds, 0, 0, &summer));
      EXPECT_STREQ("Summer", summer.title);
      // Only the summer date gains the hour: Eastern is 300 minutes behind, 240 with daylight
      // saving, so 12:00 UTC reads 08:00. The winter check above has no such term even when
      // daylight saving is observed.
      EXPECT_EQ(Local(2012, 7, 4, 12, 0) + (offsets[zone] + (observed ? 60 : 0)) * 60, LocalOf(summer.start_seconds));
      // The programme on air at a local time of the set is found by it.
      ASSERT_EQ(0, DB_Get_Program_Info(4, 1, Network(LocalOf(summer.start_seconds) + 60), 0, 0, &summer));
      EXPECT_STREQ("Summer", summer.title);
    }
}

// The program loads the guide before the viewer's state: the zone kept
// there still decides the times the guide gives.
TEST_F(GuideLoad, TheZoneOfTheViewersStateLoadedAfterTheGuideMovesIt) {
  // Answers 1 here, before any state was saved in the scratch root, and 0 further down, where
  // there is one to read.
  ASSERT_EQ(1, XPMSIM_KeepState(1));
  ASSERT_EQ(0, XPM_SetTimeZone(2, 0));
  ASSERT_EQ(0, XPMSIM_SaveState());
  // Keeping is switched off before the settings are reset, so that the saved zone 2 survives the
  // reset.
  XPMSIM_KeepState(0);
  XPMSIM_ResetSettings();
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  // Switching it on again reads the saved state back and with it the zone, after the guide is
  // already loaded.
  ASSERT_EQ(0, XPMSIM_KeepState(1));
  XPMSIM_KeepState(0);
  DB_ProgramInfo info{};
  // 05:30 Pacific is the same instant as 08:30 Eastern, so the programme found is the one that
  // began half an hour before.
  ASSERT_EQ(0, DB_Get_Program_Info(2, 1, Network(Local(2012, 1, 1, 5, 30)), 0, 0, &info));
  EXPECT_STREQ("Football Preview", info.title);
  EXPECT_EQ(Local(2012, 1, 1, 5, 0), LocalOf(info.start_seconds)) << "08:00 Eastern is 05:00 Pacific";
}

TEST_F(GuideLoad, TheChannelReportsTheRatingsOfItsProgrammeOnAir) {
  std::string path = Write(R"(<tv>
  <channel id="c"><display-name>2.1</display-name></channel>
  <programme start="20120101070000 -0500" stop="20120101090000 -0500" channel="c">
    <title>Morning</title>
    <rating system="VCHIP"><value>TV-PG-V</value></rating>
    <rating system="Canadian Parental Rating"><value>PG</value></rating>
  </programme>
</tv>)");
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadGuide(path.c_str(), error, sizeof error)) << error;
  // Nobody tunes here: the test counts on 2-1 being the current channel after the fixture's
  // set-up, and on its clock at 08:00, which falls between the programme's 07:00 and 09:00.
  XPM_CurrentChannelInfo info{};
  ASSERT_EQ(0, XPM_GetCurrentChannelInfo(0, &info));
  // TV-PG is 0x30000000 and its V adds 0x00001000.
  EXPECT_EQ(0x30001000, info.rating);
  EXPECT_EQ(5, info.canadian_rating);
}

TEST_F(GuideLoad, ATimersScheduleMarksItsProgramme) {
  int64_t start = Local(2012, 1, 1, 12, 0);
  std::tm broken{};
  std::time_t seconds = static_cast<std::time_t>(start);
  // The start was counted as if it were UTC, so gmtime_r gives back 12:00 on 1 January, in the
  // counts from 0 and from 1900 that the record takes.
  gmtime_r(&seconds, &broken);
  XPM_TimerRecord record{};
  // The record is plain bytes, so each value is copied to its byte offset.
  auto put = [&](int offset, int32_t value) { std::memcpy(record.bytes + offset, &value, sizeof value); };
  put(4, 1);
  put(8, broken.tm_sec);
  put(12, broken.tm_min);
  put(16, broken.tm_hour);
  put(20, broken.tm_mday);
  put(24, broken.tm_mon);
  put(28, broken.tm_year);
  // An hour in seconds; the schedule further down gives it back as 60 minutes.
  put(52, 3600);
  // This and the next value are the channel, 2-1, under which the schedule is asked for below.
  put(64, 2);
  put(68, 1);
  put(76, 5);
  ASSERT_EQ(0, DB_Insert_Scheduled_Data(7, record, 0, 0, "WCBS-HD", "Midday Report", ""));
  DB_ScheduleFreq freq{};
  // Programmes are asked by the instants they start at. A weekly timer
  // records its programme of each week; the days between it records none.
  ASSERT_EQ(0, DB_Get_Scheduled_Show_Freq(Network(start), 2, 1, 0, &freq));
  EXPECT_EQ(7, freq.info1) << "the timer";
  EXPECT_EQ(1, freq.info2) << "active";
  EXPECT_EQ(5, freq.info6) << "weekly";
  EXPECT_EQ(60, freq.info5);
  int32_t key = 0;
  // The schedule has a key of its own, apart from the timer's number 7. It is found by that number
  // and is what the deletion takes.
  ASSERT_EQ(0, DB_Get_ScheduledID(7, &key));
  EXPECT_EQ(key, freq.schedule_key);
  DB_ScheduleFreq next_week{};
  // Daylight saving is not observed in this fixture, so seven times 86400 seconds lead to the same
  // local time a week later.
  ASSERT_EQ(0, DB_Get_Scheduled_Show_Freq(Network(start + 7 * 86400), 2, 1, 0, &next_week));
  EXPECT_EQ(7, next_week.info1) << "a week on";
  EXPECT_NE(0, DB_Get_Scheduled_Show_Freq(Network(start + 86400), 2, 1, 0, &next_week)) << "a day on";
  ASSERT_EQ(0, XPM_Delete_Scheduled_Show(key));
  // The stored schedule of the same programme shows again, with the timer
  // the file names for its title.
  ASSERT_EQ(0, DB_Get_Scheduled_Show_Freq(Network(start), 2, 1, 0, &freq));
  EXPECT_EQ(102, freq.schedule_key);
  EXPECT_EQ(2, freq.info1);
  // One minute after the start finds nothing: a schedule is looked up by the exact instant its
  // programme starts, not by one within it.
  EXPECT_NE(0, DB_Get_Scheduled_Show_Freq(Network(start + 60), 2, 1, 0, &freq));
}

// Every channel of the line-up has four days of programmes, one after the
// other, and the stored schedules record programmes of the listing.
TEST_F(GuideLoad, TheRepositorysListingCoversTheLineUp) {
  char error[256] = "";
  // Without a path the repository's own listing is loaded.
  ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  EXPECT_EQ(0, DBSIM_GuideSkipped());
  std::ifstream lineup(XPMSIM_DefaultLineupPath());
  std::map<std::pair<int, int>, bool> channels;
  for (std::string line; std::getline(lineup, line);) {
    std::istringstream in(line);
    std::string kind, medium, physical, number;
    // Only lines that begin with "channel" and have at least four words count; the fourth is the
    // number, such as 2-1. Anything else in the file is passed over.
    if (!(in >> kind >> medium >> physical >> number) || kind != "channel") continue;
    int major = 0, minor = 0;
    ASSERT_EQ(2, std::sscanf(number.c_str(), "%d-%d", &major, &minor)) << line;
    // The map serves as a set, so a number listed twice is checked once.
    channels[{major, minor}] = true;
  }
  // Without this, a line-up that could not be read would leave nothing to check and the test would
  // pass.
  ASSERT_GT(channels.size(), 20u);
  for (const auto& [channel, unused] : channels) {
    (void)unused;
    SCOPED_TRACE(std::to_string(channel.first) + "-" + std::to_string(channel.second));
    DB_ProgramInfo info{};
    ASSERT_EQ(0, DB_Get_Program_Info(channel.first, channel.second, Network(Local(2012, 1, 1, 0, 0)), 0, 0, &info));
    EXPECT_EQ(Network(Local(2012, 1, 1, 0, 0)), info.start_seconds);
    // The duration is in minutes and the start in seconds: half an hour from midnight ends 1800
    // seconds later.
    int64_t end = info.start_seconds + int64_t{info.duration} * 60;
    int count = 1;
    DB_ProgramInfo next{};
    // Walks the channel by asking for the programme after each start until there is none. Each
    // must begin exactly where the one before ended, so both a gap and an overlap are caught.
    while (DB_Get_Program_Info_Next(channel.first, channel.second, info.start_seconds, 0, 0, &next) == 0) {
      EXPECT_EQ(end, next.start_seconds) << next.title << ": one programme after the other";
      EXPECT_NE('\0', next.title[0]);
      info = next;
      end = info.start_seconds + int64_t{info.duration} * 60;
      ++count;
    }
    // The walk's last end must be midnight at the start of 5 January, which also catches a listing
    // that stops early.
    EXPECT_EQ(Network(Local(2012, 1, 5, 0, 0)), end) << "four days";
    // Six programmes a day on average, so that four days filled with a few very long ones do not
    // pass.
    EXPECT_GE(count, 4 * 6);
  }
  struct Scheduled {
    int major, minor;
    int64_t start;
    const char* title;
  } const scheduled[] = {{7, 1, Local(2012, 1, 1, 7, 30), "Parade"},
                         {2, 1, Local(2012, 1, 1, 12, 0), "Midday Report"},
                         {4, 1, Local(2012, 1, 1, 20, 0), "Drama Night"},
                         {79, 1, Local(2012, 1, 2, 6, 0), "Early News"}};
  for (const Scheduled& s : scheduled) {
    DB_ProgramInfo info{};
    ASSERT_EQ(0, DB_Get_Program_Info(s.major, s.minor, Network(s.start), 0, 0, &info)) << s.title;
    // The guide would also answer with a programme already running at that time, so the start
    // itself is compared: a schedule must fall on the beginning of its programme.
    EXPECT_EQ(s.start, LocalOf(info.start_seconds)) << s.title;
    EXPECT_STREQ(s.title, info.title);
    DB_ScheduleFreq freq{};
    EXPECT_EQ(0, DB_Get_Scheduled_Show_Freq(Network(s.start), s.major, s.minor, 0, &freq)) << s.title;
  }
}

}  // namespace
