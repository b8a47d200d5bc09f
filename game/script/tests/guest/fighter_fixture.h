// The command families' two test fighters as creation makes them, without their packages:
// objects of players 0 and 1 in slots 0 and 1 and teams 0 and 1, main fighters with their
// attack sets, every status slot free, each the other's opponent, and the vitals block bound
// to a two-set parameter table (base lives 1000 and 500).
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"

enum { kFighterFixtureFighters = 2, kFighterFixtureWords = 6 };

struct FighterFixture {
  FighterObject* fighters[kFighterFixtureFighters];
};

// The tables set up and both fighters made (characters 1 and 2); the tables must be free.
FighterFixture FighterFixtureCreate(void);
// Both fighters taken out of the tables again.
void FighterFixtureDestroy(const FighterFixture& fixture);
// Thread registers r2 ... r7: fighters 0 and 1, the battle state, fighter 0's parameter
// table, 64 zeroed scratch bytes, the object slot table.
void FighterFixtureRegisters(const FighterFixture& fixture, uint32_t (&registers)[kFighterFixtureWords]);
