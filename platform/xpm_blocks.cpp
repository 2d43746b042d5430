#include <ctime>

#include "platform/blocks_internal.h"
#include "platform/db_internal.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_video_plane.h"

namespace lineup {

namespace {

// Parental-lock state 2: the locks hold.
constexpr int kBlocksLocksActive = 2;
// Bit 1 of the parental-locks mask: programmes are blocked by rating.
constexpr uint8_t kBlocksRatingMask = 2;

// Cells of the US TV rating tables.
constexpr int kCellWhole = 0x1, kCellD = 0x10, kCellL = 0x100, kCellS = 0x1000, kCellV = 0x10000, kCellFV = 0x1000000;
// The rating word: the TV rating in the upper bits (its age group in the
// top four, descriptors below), the movie rating in the low four.
constexpr uint32_t kWordTVY = 0x100, kWordTVY7 = 0x200, kWordTVY7FV = 0x210, kWordTVNone = 0x10000000;
constexpr uint32_t kWordD = 1u << 24, kWordL = 1u << 20, kWordS = 1u << 16, kWordV = 1u << 12;

// What the last report of each window said (-1: nothing yet), and of which tune.
struct BlockReport {
  int status = -1;
  uint32_t generation = 0;
};
BlockReport block_reports[2];

bool RatingCell(const std::map<std::pair<int, int>, int>& table, int age, int bit) {
  auto found = table.find({age, bit});
  return found != table.end() && found->second != 0;
}

bool TVRatingBlocked(uint32_t tv) {
  const settings::Model& s = settings::State();
  if (tv == 0) return false;
  if (tv == kWordTVY) return RatingCell(s.us_child, 1, kCellWhole);
  if (tv == kWordTVY7) return RatingCell(s.us_child, 2, kCellWhole);
  if (tv == kWordTVY7FV) return RatingCell(s.us_child, 2, kCellWhole) || RatingCell(s.us_child, 2, kCellFV);
  if (tv == kWordTVNone) return RatingCell(s.us_age, 1, kCellWhole);
  int age = static_cast<int>(tv >> 28);
  if (age < 2 || age > 5) return false;
  if (RatingCell(s.us_age, age, kCellWhole)) return true;
  const std::pair<uint32_t, int> contents[] = {{kWordD, kCellD}, {kWordL, kCellL}, {kWordS, kCellS}, {kWordV, kCellV}};
  for (const auto& [descriptor, bit] : contents)
    if ((tv & descriptor) && RatingCell(s.us_age, age, bit)) return true;
  return false;
}

bool MovieRatingBlocked(int movie) {
  if (movie < 1 || movie > 8) return false;
  auto found = settings::State().movie.find(movie);
  return found != settings::State().movie.end() && found->second != 0;
}

// Canadian English codes 2-7 are the levels 1-6 (1 is exempt); French codes
// 32-96 in steps of 16 the levels 1-5 (16 is exempt).
bool CanadianRatingBlocked(int32_t word) {
  const settings::Model& s = settings::State();
  if (word >= 2 && word <= 7) return s.canada[0][word - 1] != 0;
  if (word >= 32 && word <= 96 && word % 16 == 0) return s.canada[1][word / 16 - 1] != 0;
  return false;
}

bool RatingBlocked(int32_t word1, int32_t word2) {
  const settings::Model& s = settings::State();
  // A programme without any rating is held back only by the block of unrated content.
  if (word1 == 0 && word2 == 0) return s.unrated != 0;
  uint32_t word = static_cast<uint32_t>(word1);
  return TVRatingBlocked(word & ~15u) || MovieRatingBlocked(static_cast<int>(word & 15u)) ||
         CanadianRatingBlocked(word2);
}

// The set's clock as the guide counts it: network seconds, an instant.
int64_t BlockGuideSeconds() { return settings::InstantSeconds(); }

}  // namespace

void ProgrammeRating(int window, int32_t* word1, int32_t* word2) {
  *word1 = 0;
  *word2 = 0;
  if (window == 0 && status::RatingOverride(word1, word2)) return;
  Model& m = State();
  if (window < 0 || window > 1 || !m.IsTuner(window)) return;
  XPM_VirtualChannel tuned = m.windows[window].channel;
  const Channel* channel = m.Current().Find(tuned.major, tuned.minor);
  if (!channel || !channel->digital) return;
  dbsim::RatingOnAir(channel->major, channel->minor, BlockGuideSeconds(), word1);
}

int BlockReason(int window) {
  Model& m = State();
  const settings::Model& s = settings::State();
  if (window < 0 || window > 1 || s.parental_state != kBlocksLocksActive) return 0;
  const Source* source = m.FindSource(m.windows[window].source);
  if (!source) return 0;
  if (!m.IsTuner(window)) {
    auto lock = s.source_locks.find(source->id);
    return lock != s.source_locks.end() && lock->second ? BlockInputLock : 0;
  }
  XPM_VirtualChannel tuned = m.windows[window].channel;
  const Channel* channel = m.Current().Find(tuned.major, tuned.minor);
  if (!channel) return 0;
  if (channel->locked) return BlockChannelLock;
  if (channel->signal <= 0 || !(s.parental_mask & kBlocksRatingMask)) return 0;
  int32_t word1 = 0, word2 = 0;
  ProgrammeRating(window, &word1, &word2);
  return RatingBlocked(word1, word2) ? BlockRating : 0;
}

void NoteReported(int window, int status) {
  if (window < 0 || window > 1) return;
  block_reports[window].status = status;
  block_reports[window].generation = State().windows[window].tune_generation;
}

void RecheckBlocks() {
  Model& m = State();
  for (int window = 0; window < 2; ++window) {
    const BlockReport& last = block_reports[window];
    // A tune under way reports by itself; a window never reported waits for it.
    if (last.status < 0 || last.generation != m.windows[window].tune_generation) continue;
    int now = BlockReason(window);
    bool wasBlocked = last.status == BlockChannelLock || last.status == BlockRating || last.status == BlockInputLock;
    if (now != 0 ? now != last.status : wasBlocked) ReportWindowAcquired(window);
  }
  platform::video_plane_changed();
}

}  // namespace lineup
