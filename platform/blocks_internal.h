// What keeps a window's picture from the viewer: the parental locks of the
// simulated set (channel locks, input locks and the ratings of the
// programme on air). Each is called with lineup::Lock() held.
#pragma once

#include <cstdint>

namespace lineup {

// Acquisition codes of a refused picture; 0 when nothing refuses it.
inline constexpr int BlockChannelLock = 4;
inline constexpr int BlockRating = 5;
inline constexpr int BlockInputLock = 0x17;

// Why a parental lock refuses the window's picture now. Nothing is refused
// while the locks are off (state 0) or lifted (state 1).
int BlockReason(int window);
// The rating words of the programme a window shows: the guide's programme
// on air on the channel (0 when none), unless a test set the current ones.
void ProgrammeRating(int window, int32_t* word1, int32_t* word2);
// What an acquisition report said of a window's picture.
void NoteReported(int window, int status);
// After a change of the locks, the ratings or the parental-lock state: a
// window whose picture a lock now refuses, or no longer refuses, is
// reported again (without waiting for a tune).
void RecheckBlocks();

}  // namespace lineup

namespace status {
// The rating words a test set for the current programme; false while none.
bool RatingOverride(int32_t* word1, int32_t* word2);
}  // namespace status
