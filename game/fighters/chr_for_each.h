// Calls for the battle's objects through the team lists, and the sums over them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

typedef void (*ChrVisitFn)(FighterObject* fighter, uint32_t user);
typedef void (*ChrPairFn)(FighterObject* a, FighterObject* b);

// Calls fn(fighter, user) for every object linked in the four team lists, list 0 first and
// each in list order; nothing while the lists are not set up.
void ChrForEach(ChrVisitFn fn, uint32_t user);
// For every object a of the lists and every object b of each other team's list: fn(a, b) for
// the companion objects b (+528 bit 0x8), and for the other objects.
void ChrForEachFoeCompanion(ChrPairFn fn);
void ChrForEachFoeFighter(ChrPairFn fn);

// The words ChrCountTeamFlags sums.
enum ChrFlagWord {
  kChrWord532 = 0, kChrWord540 = 2, kChrWord544 = 3, kChrWord548 = 4, kChrWord552 = 5,
  kChrWord556 = 6, kChrWord560 = 7, kChrWord564 = 8, kChrStatusWordA = 10, kChrStatusWordB = 11,
  kChrWord528 = 13, kChrRecordWord = 14
};
// Word `word` of the object (as above) & mask; 0 for words without a meaning.
uint32_t ChrFlagWord(const FighterObject* object, int32_t word, uint32_t mask);
// The sum of (word `word` & mask) over the objects of team list `team` (all four for a
// negative team); words without a meaning add nothing.
uint32_t ChrCountTeamFlags(int32_t team, int32_t word, uint32_t mask);
// The objects of the four lists but `fighter` whose word `word` (as above) has a bit of mask.
int32_t ChrCountOthersWithFlags(const FighterObject* fighter, int32_t word, uint32_t mask);

SDK_EXTERN_C_END
