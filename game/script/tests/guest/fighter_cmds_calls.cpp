// The guest entries of the fighter command tests: the machine on a fresh heap with the two
// test fighters, and a program run frame by frame with the fixture in thread 1's r2-r7, a
// chain owner of fighter 1 in r12 (chain 0 of three joints) and a zeroed shot in r13.
#include "battle/shots/shot_object.h"
#include "core/base/task.h"
#include "fighter_fixture.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kProgramBytes = 32u << 10;

alignas(64) uint8_t arena[2u << 20];
alignas(64) uint8_t system_arena[128u << 10];
alignas(16) uint8_t program[kProgramBytes];
SeqContext context;
FighterFixture fixture;
ChainOwner owner;
ChainJoint joints[kFighterFixtureJoints];
ShotObject shot;
constexpr uint32_t kOwnerRegister = 12, kShotRegister = 13;

FighterObject* made_members[kFighterFixtureMembers];

}  // namespace

extern "C" {

// Heap, tasks, machine, resource cache and fighters, once (the tests put the memory this leaves back before
// each program). 1 when both fighters were made.
uint32_t fighter_cmds_start(void) {
  FighterFixtureBoot(arena, sizeof arena - 16, system_arena, sizeof system_arena);
  ResInit(64);
  fixture = FighterFixtureCreate();
  if (fixture.fighters[1] != nullptr) FighterFixtureMakeOwner(fixture.fighters[1], &owner, joints);
  return fixture.fighters[0] != nullptr && fixture.fighters[1] != nullptr ? 1 : 0;
}

// The program run for `frames` frames after `count` further team members were linked (team
// and character word pairs; r8 lists the members made); the globals go to `out`, their
// number the result.
uint32_t fighter_cmds_run(const uint8_t* bytes, uint32_t size, uint32_t frames, uint32_t* out, const int32_t* member_words,
                          uint32_t count) {
  for (uint32_t i = 0; i < count && i < kFighterFixtureMembers; ++i) {
    made_members[i] = FighterFixtureAddMember(member_words[2 * i], member_words[2 * i + 1]);
  }
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqInit(&context, program, nullptr, 0, nullptr);
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(fixture, registers);
  memcpy(&context.records[1].r[2], registers, sizeof registers);
  context.records[1].r[kOwnerRegister] = reinterpret_cast<uint32_t>(&owner);
  context.records[1].r[kShotRegister] = reinterpret_cast<uint32_t>(&shot);
  context.records[1].r[2 + kFighterFixtureWords] = reinterpret_cast<uint32_t>(made_members);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    SeqRunFrame(&context, 0);
    TaskRunAll();
  }
  const uint32_t words = context.global_words;
  memcpy(out, context.globals, 4 * words);
  SeqFree(&context, 0);
  return words;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fighter_cmds_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fighter_cmds_run)));
}

}  // extern "C"
