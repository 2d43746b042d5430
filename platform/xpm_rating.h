// Television middleware: blocked US TV, US movie and Canadian ratings,
// unrated programmes, the parental-lock state and mask, channel and input
// locks, the front-panel lock and the preferred rating languages. Each set
// call carries the locked flag and an apply flag.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// US TV ratings: the children's ratings by age 1 TV-Y and 2 TV-Y7, the others
// by age 1 (programmes without a rating), 2 TV-G, 3 TV-PG, 4 TV-14, 5 TV-MA.
// The content is a mask: 0x1 the rating as a whole, 0x10 D, 0x100 L, 0x1000
// S, 0x10000 V, 0x1000000 FV; 0x1111111 is the whole rating with every
// content it has. A mask naming nothing the rating has is refused. Blocking
// a rating also blocks the same contents of every stricter rating of its
// scale (TV-Y to TV-Y7, TV-G to TV-MA); unblocking one also unblocks them in
// every milder rating. A read answers blocked when every content asked is.
int XPM_GetUsChildRating(int age, int content, int* locked);
int XPM_SetUsChildRating(int age, int content, int locked, int apply);
int XPM_GetUsAgeRating(int age, int content, int* locked);
int XPM_SetUsAgeRating(int age, int content, int locked, int apply);
// US movie ratings 2 G to 7 X, cascading as the TV ratings do; 1 and 8
// stand for movies without a rating.
int XPM_GetUsMovieRating(int rating, int* locked);
int XPM_SetUsMovieRating(int rating, int locked, int apply);
// Canadian ratings: system 0 English (levels 0-6), 1 French (levels 0-5).
int XPM_GetCanadaLevel(int system, int level, int* locked);
int XPM_SetCanadaLevel(int system, int level, int locked, int apply);

int XPM_GetUnratedContent(int* blocked);
int XPM_SetUnratedContent(int blocked);
// States 0-2.
int XPM_GetParentalLocksState(int* state);
int XPM_SetParentalLocksState(int state);
int XPM_GetParentalLocksMask(uint8_t* mask);
int XPM_SetParentalLocksMask(uint8_t mask);

// (-1, -1) addresses every channel of the current map.
int XPM_GetChannelLock(int major, int minor, int* locked);
int XPM_SetChannelLock(int major, int minor, int locked);
int XPM_GetSourceLock(int source, int* locked);
int XPM_SetSourceLock(int source, int locked);
int XPM_GetFrontPanelLockState(int* locked);
int XPM_SetFrontPanelLockState(int locked);

// Three-letter code; consecutive calls build the list of preferred languages
// in call order, a code already listed moves to the end.
int XPM_SetPreferredRatingLanguage(const char* language);

#ifdef __cplusplus
}
#endif
