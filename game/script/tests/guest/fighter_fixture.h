// The command families' two test fighters as creation makes them, without their packages:
// objects of players 0 and 1 in slots 0 and 1 and teams 0 and 1, main fighters with their
// attack sets, every status slot free, each the other's opponent, the vitals block bound to
// a two-set parameter table (base lives 1000 and 500), an empty shot list, and a host body
// model of 22 nodes (no GMO file): fighter 0's root at the origin, fighter 1's at (0, 0, 4).
// Fighter 0's node 3 stands 1.0 above the root, node 18 0.05 and node 21 0.1 above it, the
// other nodes 0.5; fighter 1's stand 1.25 times as high. Each node is its own bone (moving the
// root leaves them where they are).
#pragma once

#include <stdint.h>

#include "script/seq_vm.h"
#include "secondary_motion/chain_owner.h"
#include "shared/fighter_object.h"

enum {
  kFighterFixtureFighters = 2,
  kFighterFixtureWords = 6,
  kFighterFixtureNodes = 22,
  kFighterFixtureMembers = 4,
  kFighterFixtureBare = 4,
  kFighterFixtureJoints = 3
};

struct FighterFixture {
  FighterObject* fighters[kFighterFixtureFighters];
};

// The heaps on the two areas, the maths tables, the task ring and the script machine, as the
// fixture's programs start.
void FighterFixtureBoot(uint8_t* heap, uint32_t heap_bytes, uint8_t* system, uint32_t system_bytes);
// The tables set up and both fighters made (characters 1 and 2); the tables must be free.
FighterFixture FighterFixtureCreate(void);
// A running chain owner of the fighter, with its chain 0 defined over the three joints.
void FighterFixtureMakeOwner(FighterObject* fighter, ChainOwner* owner, ChainJoint (&joints)[kFighterFixtureJoints]);
// Both fighters taken out of the tables again.
void FighterFixtureDestroy(const FighterFixture& fixture);
// A further member of team list `team` (0-3): a zeroed object of the character, in no slot,
// linked at the list's end; null when the four are used or the link fails. The next
// FighterFixtureCreate's table set-up drops them.
FighterObject* FighterFixtureAddMember(int32_t team, int32_t character);
// Players 0-3 as bare objects (zeroed: no character, model or team list) in slots 0-3, each
// in the team of its number, for the command families that only look them up; the four.
FighterObject* FighterFixturePlaceBare(void);
// The four slots emptied again.
void FighterFixtureClearBare(void);
// Thread registers r2 ... r7: fighters 0 and 1, the battle state, fighter 0's parameter
// table, 64 zeroed scratch bytes, the object slot table.
void FighterFixtureRegisters(const FighterFixture& fixture, uint32_t (&registers)[kFighterFixtureWords]);
// The script copied to `program` and started in `context`, the fixture's registers in thread
// 1's r2 ... r7.
void FighterFixtureStartScript(const FighterFixture& fixture, SeqContext* context, uint8_t* program,
                               const uint8_t* script, uint32_t script_bytes);
