// The state reset as field tables by kind (-1, 0, 1, 3): every start value, what each kind
// keeps (status slots, timed states, rounds won, the carry-over words, the per-battle counters),
// the team's presets, the stage tint, the end of boost mode, and kind 0 giving the computer player's records back
// before clearing their words.
#include <gtest/gtest.h>

#include <cstring>

#include "chain_guest.h"

namespace fighters_test {
namespace {

// Marks a guest fighter with sentinel words, runs the reset in the guest for a chosen kind, and
// compares the object read back afterwards. Tests that set fields edit the host copy x.f, write it
// to the guest, call, and read again; x.f stays stale until that last read. marked() and
// common_start_values() walk the same tables, so a new row is both prepared and checked. kMark
// differs from each start value in the tables, so a word the reset skips shows up.
constexpr u32 kMark = 0x5A5A5A5Au, kOne = 0x3F800000u, kNone = 0xFFFFFFFFu;
constexpr u32 kPlayerEntryBytes = 440, kEntryPresets = 320, kStageTint = 180;
constexpr u32 kStageRecord = GuestCall::kInput + 0x800;

// Copies through memcpy because the tables address fields by byte offset, without a typed member.
// The offset is not checked; it must leave four bytes inside the object.
u32 word_at(const FighterObject& f, u32 offset) {
  u32 v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&f) + offset, 4);
  return v;
}
void set_word(FighterObject& f, u32 offset, u32 v) { std::memcpy(reinterpret_cast<uint8_t*>(&f) + offset, &v, 4); }

// A run of words with one expected value. Both ends are byte offsets and inclusive: {516, 520, 0}
// covers the two words at 516 and 520.
struct Field {
  u32 first, last, value;
};

// The start values of every kind, written over marked words.
const Field kStart[] = {
    {516, 520, 0},      {532, 540, 0},      {548, 568, 0},        {572, 600, 0},      {10920, 10948, 0},
    {10952, 10996, 0},  {11000, 11000, 0},  {1276, 1276, 0},      {1648, 1648, kOne}, {1512, 1524, kNone},
    {1532, 1548, kNone}, {1552, 1644, kNone}, {1452, 1460, 0},    {1464, 1472, 0},    {11112, 11112, 0},
    {11128, 11172, 0},  {11180, 11196, 0},  {6996, 7000, kOne},   {7004, 7008, kNone}, {11200, 11200, 0},
    {11208, 11208, 0},  {11216, 11216, 0},  {11224, 11224, 0},    {11232, 11260, 0},  {11376, 11396, 0},
    {1336, 1428, 0},    {1332, 1332, 90},   {11320, 11320, 0},    {11328, 11328, 0},  {11324, 11324, 99},
    {11332, 11336, kNone}, {724, 736, 0},   {11068, 11068, 0},    {11044, 11052, kNone}, {7024, 7188, 0},
};
// Words no kind changes.
const Field kKept[] = {{1528, 1528, kMark}, {11204, 11204, kMark}, {11212, 11212, kMark}, {11176, 11176, kMark},
                       {11340, 11340, kMark}};
// Per-battle counters: kind 0's carry-over restore clears them, the other kinds keep them.
constexpr Field kBattleCounters = {11264, 11288, kMark};

// Fighter 0 of team 1 with every word of the tables marked, two slots kept by kinds 1 and 3,
// five timed states, rounds won and the carry-over words.
void marked(X& x) {
  for (const Field& f : kStart) {
    for (u32 at = f.first; at <= f.last; at += 4) set_word(x.f, at, kMark);
  }
  for (const Field& f : kKept) {
    for (u32 at = f.first; at <= f.last; at += 4) set_word(x.f, at, kMark);
  }
  for (u32 at = kBattleCounters.first; at <= kBattleCounters.last; at += 4) set_word(x.f, at, kMark);
  // Of these bits only 0x1 is expected back, together with a new 0x200, giving 0x201; 0x400000 has
  // to go.
  x.f.state_flags = 0x400001;
  // kMark has bit 0 clear, so this word is the mark plus 1. The reset must leave 0x1 here, which a
  // plain mark or a zero would not match.
  ChainGuest::word(x.f, 544) = 0x5A5A5A5B;
  x.f.team = 1;
  // The two slots tell kinds 1 and 3 apart: the one with flags 0x200 is expected back after kind
  // 1, the one with 0x400 after kind 3, and neither after -1 or 0.
  x.f.status_slots[2].kind = 5, x.f.status_slots[2].flags = 0x200;
  x.f.status_slots[3].kind = 6, x.f.status_slots[3].flags = 0x400;
  // A separate bit for each entry lets the test OR the surviving flags into one mask and still see
  // which entries stayed.
  for (int i = 0; i < kFighterTimedStates; ++i) x.f.timed_states[i] = {10, 1u << i};
  x.f.rounds_won = 2;
  for (u32& w : x.f.look_at) w = kMark;
  x.f.cpu_moves = kMark;
  // The fighter is on team 1, so the presets go into entry 1, 440 + 320 = 760 bytes past the
  // table's start. A reset that read entry 0 would not find 11 to 14.
  const u32 presets = symbols::sym_GamePlayerEntries + kPlayerEntryBytes + kEntryPresets;
  for (u32 i = 0; i < 4; ++i) x.g.guest().store(presets + 4 * i, 11 + i);
}

bool has_kind(const FighterObject& f, int32_t kind) {
  for (const FighterStatusSlot& slot : f.status_slots) {
    if (slot.kind == kind) return true;
  }
  return false;
}

// Expects x.f to have been read back after the call. Holds just what the four tested kinds have in
// common; differences between kinds are checked by the caller.
void common_start_values(X& x) {
  for (const Field& f : kStart) {
    for (u32 at = f.first; at <= f.last; at += 4) EXPECT_EQ(word_at(x.f, at), f.value) << "+" << at;
  }
  for (const Field& f : kKept) {
    for (u32 at = f.first; at <= f.last; at += 4) EXPECT_EQ(word_at(x.f, at), f.value) << "+" << at << " kept";
  }
  EXPECT_EQ(x.f.state_flags, 0x201u);
  EXPECT_EQ(ChainGuest::word(x.f, 544), 0x1u);
  // These two words hold the guest address of word 11012 itself, so the expected value depends on
  // where the object lies and cannot stand in kStart.
  const u32 head = x.g.fighter() + 11012;
  EXPECT_EQ(word_at(x.f, 11012), 1u);
  EXPECT_EQ(word_at(x.f, 11016), head);
  EXPECT_EQ(word_at(x.f, 11020), head);
  // The diagonal of a 4 x 4 matrix falls on every fifth word: i = 0, 5, 10 and 15, the last at
  // 5648 + 60 = 5708.
  for (u32 i = 0; i < 16; ++i) {
    EXPECT_EQ(word_at(x.f, 5648 + 4 * i), i % 5 == 0 ? kOne : 0u) << "the identity at " << i;
  }
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(x.f.team_presets[i], static_cast<int32_t>(11 + i));
  EXPECT_EQ(x.f.coin_flip, 0);
  EXPECT_TRUE(has_kind(x.f, 0)) << "the base slot";
}

TEST(ResetState, FieldTablesByKind) {
  struct Kind {
    int32_t kind;
    bool slot_5, slot_6;
    u32 timed_left;  // the timed states whose flags stay
    int32_t rounds;
    bool carry_cleared;
  };
  // Kind -1 alone zeroes the rounds won, and keeps only timed entry 4 (0x10). Kind 0 drops all
  // timed states but keeps the rounds. Kinds 1 and 3 differ in the status slot they keep.
  const Kind kinds[] = {{-1, false, false, 0x10, 0, false},
                        {0, false, false, 0, 2, true},
                        {1, true, false, 0x1F, 2, false},
                        {3, false, true, 0x1F, 2, false}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    // A new guest for each kind, so nothing one reset kept or cleared can reach the next row.
    ChainGuest x;
    marked(x);
    x.g.write(x.f);
    x.g.call(symbols::sym_ChrResetState, {x.g.fighter(), static_cast<u32>(k.kind)});
    x.f = x.g.read();
    common_start_values(x);
    EXPECT_EQ(has_kind(x.f, 5), k.slot_5);
    EXPECT_EQ(has_kind(x.f, 6), k.slot_6);
    u32 left = 0;
    for (int i = 0; i < kFighterTimedStates; ++i) left |= x.f.timed_states[i].flags;
    EXPECT_EQ(left, k.timed_left);
    EXPECT_EQ(x.f.rounds_won, k.rounds);
    EXPECT_EQ(x.f.look_at[0], k.carry_cleared ? 0u : kMark);
    EXPECT_EQ(x.f.look_at[3], k.carry_cleared ? 0u : kMark);
    EXPECT_EQ(x.f.cpu_moves, k.carry_cleared ? 0u : kMark);
    for (u32 at = kBattleCounters.first; at <= kBattleCounters.last; at += 4) {
      EXPECT_EQ(word_at(x.f, at), k.carry_cleared ? 0u : kMark) << "+" << at;
    }
  }
}

TEST(ResetState, KindZeroGivesTheComputerPlayersRecordsBack) {
  ChainGuest x;
  // The answer serves as the count of heap blocks in use before the computer player's state is
  // added, and the last check compares against it.
  const u32 before = x.g.call(symbols::sym_awareness_start, {x.g.fighter(), 3});
  x.g.call(symbols::sym_chain_cpu_state, {x.g.fighter()});
  // Makes sure there is something to give back; otherwise the zero counts at the end would hold
  // without any release.
  ASSERT_GT(x.g.call(symbols::sym_nodes_in_use, {}), 0u);
  ASSERT_GT(x.g.call(symbols::sym_heap_used_blocks, {}), before);
  x.f = x.g.read();
  ASSERT_NE(x.f.cpu_state, 0u);
  x.g.call(symbols::sym_ChrResetState, {x.g.fighter(), 0});
  x.f = x.g.read();
  EXPECT_EQ(x.f.cpu_state, 0u);
  EXPECT_EQ(x.f.cpu_awareness, 0u);
  // Zeroed words in the fighter alone do not prove a release. The node count and the heap count
  // must also fall back, or the records would be lost with their addresses.
  EXPECT_EQ(x.g.call(symbols::sym_nodes_in_use, {}), 0u);
  EXPECT_EQ(x.g.call(symbols::sym_heap_used_blocks, {}), before);
}

TEST(ResetState, TheStageTintAndTheNextCommit) {
  ChainGuest x;
  x.battle(kStageObject, kStageRecord);
  // Four different bytes, so a tint copied in the wrong byte order would not compare equal.
  x.g.guest().store(kStageRecord + kStageTint, 0x80402010u);
  // Both action words start at the same valid number, so the -1 expected in each must come from
  // the reset.
  x.f.action = 5;
  x.f.committed_action = 5;
  x.g.write(x.f);
  x.g.call(symbols::sym_ChrResetState, {x.g.fighter(), 1});
  x.f = x.g.read();
  EXPECT_EQ(x.f.model_colour, 0x80402010u);
  EXPECT_EQ(x.f.action, -1);
  EXPECT_EQ(x.f.committed_action, -1) << "the next commit runs";
}

TEST(ResetState, BoostModeEnds) {
  ChainGuest x;
  x.f.boost_active = 1;
  // Set by hand along with the boost word, as no boost routine runs here. The comparison is exact:
  // a factor only close to 1.0 after the reset fails.
  x.f.power_factor = 1.3f;
  x.g.write(x.f);
  x.g.call(symbols::sym_ChrResetState, {x.g.fighter(), 1});
  x.f = x.g.read();
  EXPECT_EQ(x.f.boost_active, 0);
  EXPECT_EQ(x.f.power_factor, 1.0f) << "the power factor back without boost";
}

}  // namespace
}  // namespace fighters_test
