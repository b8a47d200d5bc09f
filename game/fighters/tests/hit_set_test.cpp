// Hit volume sets: the reset's values, windows, histories, contacts, masks, set tests, both
// clash winners against a model of their rules, the knock-back directions and the ground.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "fighters_guest.h"
#include "shared/fighter_object.h"
#include "shared/hit_volume_set.h"
#include "talvok/asset_writer/col_writer.h"

namespace fighters_test {
namespace {

// Drives the hit volume set functions inside a guest and compares the words they leave in its
// memory with expected values. HitGuest prepares the shared memory, two fighter objects and small
// wrappers. A test usually initialises a set, starts its window, adds volumes and ticks it, in an
// order that matters because volumes become testable only once the window opens. Guest calls take
// plain words, so floats and vectors go through scratch memory at kSetArgs, which later calls
// overwrite. The clash test instead compares the guest with a rule model written on the host.
constexpr u32 kSet = GuestCall::kInput + 0x4000, kSetB = kSet + 0x400, kStepRecord = kSet + 0x800,
              kCapsules = kSet + 0x900, kPoints = kSet + 0xC00, kSetArgs = kSet + 0xD00, kSetOut = kSet + 0xE00,
              kMatrix = kSet + 0xF00, kHitFighter = GuestCall::kInput + 0x8000, kHitOwner = kHitFighter + 0x3000,
              kClashOut = GuestCall::kInput + 0x20000, kWords = GuestCall::kInput + 0x30000;
constexpr u32 set_at(std::size_t offset) { return kSet + static_cast<u32>(offset); }
// The guest address of a member of the set at kSet, taken from the host's offsetof. It holds only
// while both builds lay out HitVolumeSet alike.
#define FIELD(name) set_at(offsetof(HitVolumeSet, name))

// Each instance is a guest of its own, so tests make a second one where histories or states must
// not carry over.
class HitGuest : public FightersGuest {
 public:
  HitGuest() {
    // With a step record of 1.0 one tick is one time unit, which is why the tests below can give
    // times as tick counts.
    store(kStepRecord, bits(1.0f));
    // Words 0, 5, 10 and 15 are the diagonal, so i % 5 == 0 makes a unit matrix.
    for (u32 i = 0; i < 16; ++i) store(kMatrix + 4 * i, bits(i % 5 == 0 ? 1.0f : 0.0f));
    clear(kHitFighter, sizeof(FighterObject));
    clear(kHitOwner, sizeof(FighterObject));
    // The slots differ so that a history entry tells who was hit: 3 is the fighter and 1 the
    // owner. They must be stored after the clearing above.
    store(kHitFighter + offsetof(FighterObject, slot), 3);
    store(kHitOwner + offsetof(FighterObject, slot), 1);
  }
  void clear(u32 at, std::size_t bytes) {
    for (u32 i = 0; i < bytes; i += 4) store(at + i, 0);
  }
  void init_capsules(u32 set = kSet, u32 count = 12) {
    // A set other than kSet gets its own capsule store and a null position store, so set B has no
    // stored reference points.
    call(symbols::sym_HitSetInitCapsules, {set, 0, 1, kStepRecord, set == kSet ? kCapsules : kCapsules + 0x200,
                                           set == kSet ? kPoints : 0, count});
  }
  void start(int32_t id, bool clamp, float now, float start, float end, u32 set = kSet) {
    store(kSetArgs, bits(now));
    store(kSetArgs + 4, bits(start));
    store(kSetArgs + 8, bits(end));
    call(symbols::sym_hit_start_window, {set, static_cast<u32>(id), clamp ? 1u : 0u, kSetArgs});
  }
  // A capsule between two fixed world points.
  void add_capsule(col_model::V a, col_model::V b, float radius, u32 set = kSet) {
    // The zeros in the call stand where a matrix could be given; without one the ends are used as
    // world points. The radius follows the two 12-byte vectors, at +24.
    put_vec(kSetArgs, a);
    put_vec(kSetArgs + 12, b);
    store(kSetArgs + 24, bits(radius));
    call(symbols::sym_hit_add_capsule, {set, 0, kSetArgs, 0, kSetArgs + 12, kSetArgs + 24});
  }
  void put_vec(u32 at, col_model::V v) {
    store(at, bits(static_cast<float>(v.x)));
    store(at + 4, bits(static_cast<float>(v.y)));
    store(at + 8, bits(static_cast<float>(v.z)));
  }
  void tick(u32 set = kSet) { call(symbols::sym_HitSetTick, {set}); }
  // A target sphere volume at `kSetOut` on the unit matrix moved to p.
  u32 target_sphere(col_model::V p, float radius) {
    // The volume is written by hand: kind at +0, flags at +4, matrix address at +8, centre at +12
    // and radius at +24. Its matrix lies at +0x40, clear of those 28 bytes. There is one such
    // sphere, so a new call moves the one returned before.
    const u32 matrix = kSetOut + 0x40;
    for (u32 i = 0; i < 16; ++i) store(matrix + 4 * i, bits(i % 5 == 0 ? 1.0f : 0.0f));
    // Byte 48 is the fourth row, which holds the translation.
    put_vec(matrix + 48, p);
    store(kSetOut, 1);
    store(kSetOut + 4, 0x3 | 0x4);
    store(kSetOut + 8, matrix);
    put_vec(kSetOut + 12, {});
    store(kSetOut + 24, bits(radius));
    return kSetOut;
  }
  u32 test_volume(u32 volume, u32 target, u32 type = 0, u32 mask = 0) {
    // The contact output is null, so only the answer comes back, and the set tested is the one at
    // kSet.
    return call(symbols::sym_HitSetTestVolume, {0, kSet, volume, target, type, mask});
  }
};

TEST(HitSetReset, EveryValueOfTheTable) {
  HitGuest g;
  // The filler shows which words the reset leaves alone: +240, +244 and +300 are expected to hold
  // it still.
  for (u32 i = 0; i < sizeof(HitVolumeSet); i += 4) g.store(kSet + i, 0xDEADBEEF);
  g.store(FIELD(flags_a), 0x11), g.store(FIELD(flags_b), 0x22), g.store(FIELD(flags_c), 0x33);
  g.store(FIELD(height_class), 0x44);
  g.init_capsules();
  const struct {
    std::size_t offset;
    u32 value;
  } words[] = {
      {0, 0}, {4, bits(-1)}, {8, bits(-1)}, {12, bits(-1)}, {16, bits(-1)}, {20, ~0u}, {24, ~0u}, {28, bits(-1)},
      {32, bits(-1)}, {36, 0}, {40, 0}, {44, 0}, {48, 0}, {52, 0}, {56, 0}, {60, 0}, {64, 0}, {68, 0},
      {72, 100}, {76, bits(0.95f)}, {80, bits(1)}, {84, bits(0.125f)}, {88, ~0u}, {92, 0}, {96, bits(1)},
      {100, bits(-1)}, {104, 0}, {112, 0}, {116, 0}, {120, bits(-0.09f)}, {124, bits(0.013f)},
      {128, bits(-0.08f)}, {132, bits(0.008f)}, {136, bits(0.1902f)}, {140, bits(0.0392f)},
      {144, bits(0.0925f)}, {148, bits(0.03f)}, {152, 0}, {156, bits(0.3902f)}, {160, bits(0.0392f)},
      {164, ~0u}, {168, 0}, {172, 0}, {176, 0}, {180, 0}, {184, bits(1)}, {188, 0}, {224, 0}, {228, ~0u},
      {236, ~0u}, {240, 0xDEADBEEF}, {244, 0xDEADBEEF}, {248, 15}, {252, 2}, {256, 5}, {260, 7}, {264, 2},
      {268, 0x1007}, {272, 0x100C}, {276, 0x114}, {280, 0x1007}, {284, 0x1009}, {288, 0}, {292, 0}, {296, 0},
      {300, 0xDEADBEEF}, {304, 0}, {308, ~0u}, {368, ~0u}, {372, ~0u}, {436, 0}, {500, 0}, {564, ~0u},
      {628, ~0u}, {692, 0}, {756, 0}, {768, 0}, {772, 0}, {776, 0}, {780, 1}, {784, kStepRecord}, {788, 2},
      {792, kCapsules}, {796, kPoints}, {800, 12},
  };
  for (const auto& w : words) EXPECT_EQ(g.load(set_at(w.offset)), w.value) << "+" << w.offset;
  // A reset alone keeps the previous attack's words.
  g.store(FIELD(flags_a), 0x11), g.store(FIELD(flags_b), 0x22), g.store(FIELD(flags_c), 0x33);
  g.store(FIELD(height_class), 0x44);
  g.call(symbols::sym_HitSetReset, {kSet});
  // The four words stored above are 0x11 times 1 to 4, so a saved word in the wrong place shows up
  // at once.
  for (u32 k = 0; k < 4; ++k) EXPECT_EQ(g.load(FIELD(saved) + 4 * k), 0x11u * (k + 1));
}

// Without a total limit the set drops at its opening tick plus the window's length plus one. The
// first case opens at tick 1 with length 4 and drops at 6; the third waits 10 - 7 = 3 frames, has
// length 1 and drops at 3 + 1 + 1 = 5.
TEST(HitSetTick, WindowsOpenEndAndCount) {
  struct Case {
    std::string name;
    bool clamp;
    float now, start, end;
    int total_limit;     // 0: none
    int hit_on_tick;     // a hit counted after this tick (0: none)
    int open_tick, drop_tick;
  };
  const std::vector<Case> cases = {
      {"start 10, end 14 at frame 10: open at once, six ticks", false, 10, 10, 14, 0, 0, 1, 6},
      {"the clamp raises a zero delay to two steps", true, 10, 10, 14, 0, 0, 2, 7},
      {"a delay of three frames", false, 7, 10, 11, 0, 0, 3, 5},
      {"a total limit of 1 ends at the tick after the first hit", false, 0, 0, 20, 1, 2, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitGuest g;
    g.init_capsules();
    g.start(7, c.clamp, c.now, c.start, c.end);
    g.add_capsule({0, 0, 0}, {0, 1, 0}, 0.2f);
    // The table's 0 for no limit becomes all ones, the set's own value for it.
    g.store(FIELD(total_limit), c.total_limit > 0 ? static_cast<u32>(c.total_limit) : ~0u);
    EXPECT_EQ(g.load(FIELD(state)), static_cast<u32>(kHitSetScheduled));
    EXPECT_EQ(g.load(FIELD(window_id)), 7u);
    // The mask keeps bits 0x1, 0x2 and 0x10. The volume must be present and carry the capsule mark
    // 0x10, with 0x2, the bit that makes it testable, still clear.
    EXPECT_EQ(g.load(kCapsules + 4) & 0x13, 0x11u) << "added before the tests open: untestable";
    int opened = 0, dropped = 0;
    for (int tick = 1; tick <= 12; ++tick) {
      g.tick();
      const u32 state = g.load(FIELD(state));
      // Only the first tick that shows the bit is noted, since the state may keep it on later
      // ticks.
      if (opened == 0 && (state & kHitSetOpen)) opened = tick;
      if (dropped == 0 && (state & kHitSetEnded)) {
        dropped = tick;
        EXPECT_EQ(g.load(kCapsules + 4) & 0x1, 0u) << "the volumes dropped";
        EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(active_time))), -0.1f);
      }
      // The hit is counted after this tick's checks, so the limit can act no earlier than the next
      // tick: a hit after tick 2 drops the set at 3.
      if (tick == c.hit_on_tick) g.call(symbols::sym_HitSetCountHit, {kSet, kHitFighter, 0});
    }
    EXPECT_EQ(opened, c.open_tick);
    EXPECT_EQ(dropped, c.drop_tick);
    // The dropping tick counts as well: a drop at tick 6 leaves 7 units by tick 12.
    EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(ended_time))), static_cast<float>(12 - c.drop_tick + 1));
  }
}

TEST(HitSetTick, SecondWindowAndTheEndedTimeStop) {
  HitGuest g;
  g.init_capsules();
  g.start(1, false, 0, 0, 2);
  // The delay and length are written after the start and before the first tick, so the ticks count
  // them from their full values.
  g.store(FIELD(second_delay), bits(2.0f));
  g.store(FIELD(second_length), bits(3.0f));
  g.store(FIELD(flags_a), 0x1);
  std::vector<bool> second;
  for (int tick = 1; tick <= 8; ++tick) {
    g.tick();
    second.push_back((g.load(FIELD(state)) & kHitSetSecondWindow) != 0);
  }
  EXPECT_EQ(second, (std::vector<bool>{false, true, true, false, false, false, false, false}));
  // The used-up length ends at -0.1, the same mark that active_time carries once a set has
  // dropped.
  EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(second_length))), -0.1f);
  EXPECT_EQ(g.load(FIELD(ended_time)), 0u) << "flag word A bit 0x1 stops the count";
  // An idle set is not ticked; a switched-off one neither.
  HitGuest idle;
  idle.init_capsules();
  idle.tick();
  EXPECT_EQ(idle.load(FIELD(state)), 0u);
  idle.start(1, false, 0, 0, 2);
  idle.store(FIELD(state), kHitSetOff);
  idle.tick();
  // A start delay still at 0 is the sign that the tick passed the switched-off set over.
  EXPECT_EQ(std::bit_cast<float>(idle.load(FIELD(start_delay))), 0.0f);
}

TEST(HitSetHistories, ReHitsLimitsAndTheSeventeenthTarget) {
  HitGuest g;
  g.init_capsules();
  g.start(1, false, 0, 0, 100);
  g.add_capsule({0, 0, 0}, {0, 1, 0}, 0.2f);
  // The capsule was added before the window opened; this tick opens it and makes the capsule
  // testable too.
  g.tick();
  // The sphere's centre is 0.2 from the capsule's axis and the radii add up to 0.3, so they
  // overlap and a 0 below has to come from the history.
  const u32 sphere = g.target_sphere({0.2, 0.5, 0}, 0.1f);
  EXPECT_EQ(g.test_volume(sphere, kHitFighter), 1u);
  g.call(symbols::sym_HitSetCountHit, {kSet, kHitFighter, 0});
  EXPECT_EQ(g.test_volume(sphere, kHitFighter), 0u) << "re-hit delay -1: never again";
  g.store(FIELD(rehit_delay), bits(10.0f));
  g.store(FIELD(per_target_limit), 2);
  std::vector<u32> answers;
  // The time of the first hit counts from the ticks after it: nine ticks refuse and the tenth
  // accepts, even though the delay was changed after the hit.
  for (int tick = 1; tick <= 12; ++tick) g.tick(), answers.push_back(g.test_volume(sphere, kHitFighter));
  EXPECT_EQ(answers, (std::vector<u32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1})) << "10 time units after the hit";
  g.call(symbols::sym_HitSetCountHit, {kSet, kHitFighter, 0});
  // Twelve ticks outlast the delay of 10, so the refusal that follows can only come from the
  // limit.
  for (int tick = 1; tick <= 12; ++tick) g.tick();
  EXPECT_EQ(g.test_volume(sphere, kHitFighter), 0u) << "the per-target limit of 2";
  EXPECT_EQ(g.load(FIELD(hits)), 2u);
  // Sixteen shots fill the history; the seventeenth is not recorded and is hit again at once.
  for (u32 id = 0; id < 17; ++id) {
    // The word at +44 tells shots apart. The fighter hit earlier holds entry 0, so shots 100 to
    // 114 take entries 1 to 15 and the last two find no room.
    g.store(kHitOwner + 44, 100 + id);
    g.call(symbols::sym_HitSetCountHit, {kSet, kHitOwner, 1});
  }
  EXPECT_EQ(g.load(FIELD(hit_id) + 4 * 15), 114u);
  g.store(kHitOwner + 44, 116);
  // The delay of 10 would refuse a recorded shot this soon. Shot 116 has no entry and is accepted,
  // while 114 is refused, also when asked for as type 2.
  EXPECT_EQ(g.test_volume(sphere, kHitOwner, 1), 1u);
  g.store(kHitOwner + 44, 114);
  EXPECT_EQ(g.test_volume(sphere, kHitOwner, 2), 0u);
  EXPECT_EQ(g.test_volume(sphere, kHitOwner, 3), 0u) << "another type tests nothing";
}

TEST(HitSetHistories, ACompanionCountsForItsOwner) {
  HitGuest g;
  g.init_capsules();
  const u32 companion = kHitFighter;
  // Three things together make the hit count for the owner: the companion flag, bit 0x10 of the
  // status word and the owner's address.
  g.store(companion + offsetof(FighterObject, state_flags), kFighterCompanion);
  g.store(companion + offsetof(FighterObject, status) + 4 * kFighterStatus568, 0x10);
  g.store(companion + offsetof(FighterObject, owner), kHitOwner);
  g.call(symbols::sym_HitSetCountHit, {kSet, companion, 0});
  EXPECT_EQ(g.load(FIELD(hit_id)), 3u);
  EXPECT_EQ(g.load(FIELD(hit_id) + 4), 1u) << "the owner's slot";
  // One contact counts twice here, once for the companion and once for its owner, so it also uses
  // up two of a total limit.
  EXPECT_EQ(g.load(FIELD(hits)), 2u);
  // With +532 bit 0x100000 the companion's hits are its own.
  HitGuest own;
  own.init_capsules();
  own.store(companion + offsetof(FighterObject, state_flags), kFighterCompanion);
  own.store(companion + offsetof(FighterObject, status) + 4 * kFighterStatus568, 0x10);
  own.store(companion + offsetof(FighterObject, status) + 4 * kFighterStatus532, 0x100000);
  own.store(companion + offsetof(FighterObject, owner), kHitOwner);
  own.call(symbols::sym_HitSetCountHit, {kSet, companion, 0});
  // The second entry keeps the reset's all ones, so the owner was not recorded.
  EXPECT_EQ(own.load(FIELD(hit_id) + 4), ~0u);
}

TEST(HitSetHistories, ARestartTakesTheOwnersFrameFractionInSlotSix) {
  HitGuest g;
  g.init_capsules();
  // The kinds are set to -1 by hand because the cleared object would leave them 0. A slot is 84
  // bytes, from +740 on, with its kind at +4.
  for (u32 s = 0; s < kFighterStatusSlots; ++s) g.store(kHitOwner + 740 + 84 * s + 4, ~0u);
  // The frame has 8 fraction bits: 5 * 256 + 64 is frame 5.25, and only the 0.25 is taken over
  // below.
  g.store(kHitOwner + offsetof(FighterObject, motion_frame), 5 * 256 + 64);
  g.call(symbols::sym_HitSetSetOwner, {kSet, kHitOwner});
  g.call(symbols::sym_HitSetCountHit, {kSet, kHitFighter, 0});
  EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(hit_time))), 0.0f) << "no slot of kind 6";
  g.store(kHitOwner + 740 + 84 * 2 + 4, 6);
  // Counting the same target again restarts its entry's time, now from the owner's fraction, since
  // the third slot has kind 6.
  g.call(symbols::sym_HitSetCountHit, {kSet, kHitFighter, 0});
  EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(hit_time))), 0.25f);
  g.call(symbols::sym_HitSetMarkHit, {kSet, kHitFighter, 0});
  EXPECT_EQ(std::bit_cast<float>(g.load(FIELD(contact_time))), 0.25f);
  EXPECT_EQ(g.load(kHitOwner + offsetof(FighterObject, attack_target_slot)), ~0u) << "SetOwner marks +7020";
}

TEST(HitSetContacts, MarksAndIntervals) {
  HitGuest g;
  g.init_capsules();
  g.start(1, false, 0, 0, 100);
  // CanHit goes by the contact fields that MarkHit fills, not by the entries of CountHit.
  EXPECT_EQ(g.call(symbols::sym_HitSetCanHit, {kSet, kHitFighter, 0}), 1u) << "never marked, interval -1";
  g.call(symbols::sym_HitSetMarkHit, {kSet, kHitFighter, 0});
  EXPECT_EQ(g.call(symbols::sym_HitSetCanHit, {kSet, kHitFighter, 0}), 0u);
  // A null target with type 5 has a mark of its own, so the fighter's mark above does not block
  // it.
  EXPECT_EQ(g.call(symbols::sym_HitSetCanHit, {kSet, 0, 5}), 1u) << "the anonymous target";
  g.call(symbols::sym_HitSetMarkHit, {kSet, 0, 5});
  // The second mark took entry 1, and type 5 is stored there as class 4.
  EXPECT_EQ(g.load(FIELD(contact_class) + 4), 4u);
  g.store(FIELD(recontact_interval), bits(3.0f));
  std::vector<u32> answers;
  for (int tick = 1; tick <= 4; ++tick)
    g.tick(), answers.push_back(g.call(symbols::sym_HitSetCanHit, {kSet, kHitFighter, 0}));
  // The marks were made at time 0, so with an interval of 3 two ticks refuse and the third
  // accepts.
  EXPECT_EQ(answers, (std::vector<u32>{0, 0, 1, 1}));
  EXPECT_EQ(g.call(symbols::sym_HitSetCanHit, {kSet, kHitFighter, 4}), 0u) << "another type";
  g.store(FIELD(state), kHitSetOff);
  EXPECT_EQ(g.call(symbols::sym_HitSetCanHit, {kSet, kHitFighter, 0}), 0u) << "switched off";
}

TEST(HitSetTests, MasksSetsAndVolumesOutOfRange) {
  HitGuest g;
  g.init_capsules();
  g.start(1, false, 0, 0, 100);
  g.tick();
  // The first capsule is out of the sphere's reach, so a 1 below shows that the search goes on to
  // later volumes after a miss.
  g.add_capsule({5, 0, 0}, {5, 1, 0}, 0.2f);
  g.add_capsule({0, 0, 0}, {0, 1, 0}, 0.2f);
  const u32 sphere = g.target_sphere({0.2, 0.5, 0}, 0.1f);
  EXPECT_EQ(g.test_volume(sphere, kHitFighter, 0, 0), 1u);
  EXPECT_EQ(g.test_volume(sphere, kHitFighter, 0, 0x10), 0u) << "the capsules' mark 0x10 meets the mask";
  EXPECT_EQ(g.test_volume(sphere, kHitFighter, 5), 0u) << "the anonymous target is not tested";
  g.call(symbols::sym_HitSetCloseAndHold, {kSet});
  EXPECT_EQ(g.test_volume(sphere, kHitFighter), 0u) << "closed";
  g.call(symbols::sym_HitSetTick, {kSet});
  // Two sets: B's capsule crosses A's second capsule.
  HitGuest s;
  s.init_capsules();
  s.init_capsules(kSetB);
  s.start(1, false, 0, 0, 100);
  s.start(1, false, 0, 0, 100, kSetB);
  s.tick(), s.tick(kSetB);
  // The axes are 0.3 apart where they cross and the radii add up to 0.6, so the two capsules
  // overlap.
  s.add_capsule({0, 0, 0}, {0, 1, 0}, 0.3f);
  s.add_capsule({-1, 0.5, 0.3}, {1, 0.5, 0.3}, 0.3f, kSetB);
  EXPECT_EQ(s.call(symbols::sym_HitSetTestSets, {0, kSet, kSetB}), 1u);
  s.store(FIELD(state), kHitSetOff);
  EXPECT_EQ(s.call(symbols::sym_HitSetTestSets, {0, kSet, kSetB}), 0u);
  // The reference points: the capsule's second end; a volume past the set's leaves out alone.
  s.put_vec(kSetArgs, {9, 9, 9});
  s.call(symbols::sym_HitSetGetVolume, {kSetArgs, kSetB, 0});
  EXPECT_EQ(s.vec(kSetArgs).x, 1.0);
  // The set has room for 12 volumes, so 12 is the first index past it; the last value is -1 as an
  // unsigned word.
  for (const u32 n : {12u, 13u, 0xFFFFFFFFu}) {
    s.put_vec(kSetArgs, {9, 9, 9});
    s.call(symbols::sym_HitSetGetVolume, {kSetArgs, kSetB, n});
    EXPECT_EQ(s.vec(kSetArgs).x, 9.0) << n;
  }
}

// The melee contact's test with the ends and the centre found once gives HitSetTestVolume's
// answer and contact, bit for bit: over a grid of sphere places around three capsules (one of
// them a point) and a fourth switched out of the tests, just inside and outside the reach on
// every side, and for a centre that is not a number.
TEST(HitSetTests, EndsFoundOnceGiveTheSameAnswersAndContacts) {
  HitGuest g;
  g.init_capsules();
  g.start(1, false, 0, 0, 100);
  g.tick();
  g.add_capsule({0, 0, 0}, {0.5, 0.25, 0}, 0.05f);
  g.add_capsule({0.3, 1.0, 0.1}, {0.3, 1.0, 0.1}, 0.1f);
  g.add_capsule({-0.4, -0.2, 0.2}, {0.1, 0.9, -0.3}, 0.08f);
  g.add_capsule({0, 0.2, 0}, {0.1, 0.3, 0}, 0.05f);
  // Capsules are 44 bytes apart, so this is the fourth. Both routes must skip it.
  g.call(symbols::sym_VolClearHit, {kCapsules + 3 * 44});
  const u32 contact_a = kWords, contact_b = kWords + 0x40;
  // Runs one sphere through both routes, each with its own contact buffer, and returns the answer
  // so that the callers can count it or check it.
  const auto both = [&](col_model::V p, float radius, const std::string& at) {
    const u32 sphere = g.target_sphere(p, radius);
    // Equal filler in both buffers means that a word written by one route alone is a difference,
    // even when the answer is 0.
    for (u32 w = 0; w < 32; w += 4) g.store(contact_a + w, 0xA5A5A5A5u), g.store(contact_b + w, 0xA5A5A5A5u);
    // VolIsActive is asked first for this route only, so the pair of calls is what has to match
    // HitSetTestVolume.
    const u32 once = g.call(symbols::sym_VolIsActive, {sphere}) != 0
                         ? g.call(symbols::sym_hit_test_sphere_at, {contact_a, kSet, sphere, kHitFighter})
                         : 0;
    const u32 each = g.call(symbols::sym_HitSetTestVolume, {contact_b, kSet, sphere, kHitFighter, 0, 0});
    EXPECT_EQ(once, each) << at;
    for (u32 w = 0; w < 32; w += 4) EXPECT_EQ(g.load(contact_a + w), g.load(contact_b + w)) << at << " word " << w;
    return each;
  };
  int touching = 0, cases = 0;
  for (int i = 0; i <= 24; ++i)
    for (int j = 0; j <= 24; ++j)
      for (int k = 0; k <= 6; ++k, ++cases) {
        // There are 25 * 25 * 7 = 4375 places. The small shift of y with k keeps the layers from
        // repeating the same heights.
        const col_model::V p = {-0.75 + 0.075 * i, -0.5 + 0.075 * j + 0.02 * k, -0.6 + 0.2 * k};
        touching += both(p, 0.1f, "at " + std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k)) != 0;
      }
  // The two bounds keep the comparison from passing on a grid that nearly always misses or mostly
  // hits.
  EXPECT_GT(touching, 100) << "of " << cases;
  EXPECT_LT(touching, cases / 2);
  // Just inside and just outside the reach of the ends that bound the capsules: the point's
  // top (0.2 up), the first capsule's far end (0.15 along X) and the third's first (0.18
  // against X). The first of each pair touches, the second does not.
  struct Edge {
    col_model::V end, direction;
    double reach;
  };
  // Each reach is the capsule's radius plus the sphere's 0.1, as in 0.05 + 0.1 = 0.15 for the
  // first capsule's far end.
  const Edge edges[] = {{{0.3, 1.0, 0.1}, {0, 1, 0}, 0.2}, {{0.5, 0.25, 0}, {1, 0, 0}, 0.15},
                        {{-0.4, -0.2, 0.2}, {-1, 0, 0}, 0.18}};
  for (const Edge& e : edges)
    for (const double step : {-1e-5, 1e-5}) {
      const double d = e.reach + step;
      const col_model::V p = {e.end.x + d * e.direction.x, e.end.y + d * e.direction.y, e.end.z + d * e.direction.z};
      const std::string at = "beyond " + std::to_string(e.end.x) + "," + std::to_string(e.end.y) + " by " + std::to_string(d);
      EXPECT_EQ(both(p, 0.1f, at), step < 0 ? 1u : 0u) << at;
    }
  // Only the agreement of the two routes is checked here; the answer itself is not.
  both({std::nan(""), 0.1, 0.0}, 0.1f, "a centre that is not a number");
}

// The clash rules as written, one step after the other.
int clash_model(u32 fa, u32 fb, int la, int lb, int sa, int sb, bool by_level) {
  // The answers are 1 when side A wins, 2 when side B wins, 3 for an even clash, and 0. The first
  // rule that fits decides, so the order of the tests is part of the rules.
  const auto h = [](u32 f, u32 b) { return (f & b) != 0; };
  if (h(fa, 0x200) || h(fb, 0x200)) return 3;
  if ((h(fa, 0x800000) && h(fb, 0x1000000)) || (h(fb, 0x800000) && h(fa, 0x1000000))) return 0;
  if (h(fa, 0x800000) && h(fb, 0x800000)) return 3;
  // Both passes apply one rule with the sides swapped; xs is the answer when the flag's holder
  // wins and ys when the other side does. With 0x800000 on A, a B of 0x4 gives 1 and a B of 0x6
  // gives 2.
  for (int side = 0; side < 2; ++side) {
    const u32 x = side == 0 ? fa : fb, y = side == 0 ? fb : fa;
    const int xs = side == 0 ? 1 : 2, ys = side == 0 ? 2 : 1;
    if (h(x, 0x800000) && !h(y, 0x800000)) return h(y, 0x4) && !h(y, 0x2) && !h(y, 0x1000) ? xs : ys;
  }
  if (h(fa, 0x1000000) && h(fb, 0x1000000)) return 3;
  for (int side = 0; side < 2; ++side) {
    const u32 x = side == 0 ? fa : fb, y = side == 0 ? fb : fa;
    const int xs = side == 0 ? 1 : 2, ys = side == 0 ? 2 : 1;
    if (!h(x, 0x1000000) || h(y, 0x1000000)) continue;
    // The two winners part here. With A 0x1000000 and B 0x6 the level rule gives 0, while the
    // strength rule goes on and gives 2.
    if (by_level) return h(y, 0x4) && !h(y, 0x2) && !h(y, 0x1000) ? xs : 0;
    if (!h(y, 0x4)) return 0;
    if (h(y, 0x2)) return ys;
    if (!h(y, 0x1000)) return xs;
    return ys;
  }
  if (h(fa, 0x400) || h(fb, 0x400)) return 0;
  // Bit 0x2000 lets a side clash with level 3 only, and 0x4000 with the other levels only. A
  // holding 0x2000 against level 1 gives 0.
  if ((h(fa, 0x2000) && lb != 3) || (h(fb, 0x2000) && la != 3)) return 0;
  if ((h(fa, 0x4000) && lb == 3) || (h(fb, 0x4000) && la == 3)) return 0;
  if (h(fa, 0x800) && !h(fb, 0x800)) return 1;
  if (h(fb, 0x800) && !h(fa, 0x800)) return 2;
  if (!by_level) {
    if (h(fa, 0x1000) && !h(fb, 0x1000) && !h(fb, 0x2)) return 1;
    if (h(fb, 0x1000) && !h(fa, 0x1000) && !h(fa, 0x2)) return 2;
  }
  if (h(fa, 0x2) && !h(fb, 0x2)) return 1;
  if (h(fb, 0x2) && !h(fa, 0x2)) return 2;
  // By now both sides agree on 0x2, so 0x1 decides only when neither has it.
  if (h(fa, 0x1) && !h(fb, 0x1) && !h(fb, 0x2)) return 1;
  if (h(fb, 0x1) && !h(fa, 0x1) && !h(fa, 0x2)) return 2;
  // A is asked first, so when both sides hold 0x4 and 0x20 the answer is 1, not an even clash.
  if (h(fb, 0x4) && h(fa, 0x20)) return 1;
  if (h(fa, 0x4) && h(fb, 0x20)) return 2;
  if (!by_level) return sa == sb ? 3 : (sa > sb ? 1 : 2);
  // Level 2 beats 0 and ties with 2, and gives 0 against 1 or 3. The table is not symmetric: A at
  // 2 against B at 1 gives 0, but A at 1 against B at 2 gives 3.
  if (la == 2) return lb == 2 ? 3 : (lb == 0 ? 1 : 0);
  if (la == 0) return lb == 2 ? 2 : (lb == 0 ? 3 : 0);
  return 3;
}

TEST(HitSetClash, BothWinnersOverEveryCombinationOfTheBits) {
  const u32 kBits[12] = {0x1, 0x2, 0x4, 0x20, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x800000, 0x1000000};
  std::vector<u32> words(4096);
  // Twelve bits give 4096 words, one for each subset; index 5 has bits 0 and 2 set and becomes 0x1
  // | 0x4.
  for (u32 i = 0; i < 4096; ++i)
    for (u32 b = 0; b < 12; ++b)
      if (i & (1u << b)) words[i] |= kBits[b];
  HitGuest g;
  for (u32 i = 0; i < 4096; ++i) g.store(kWords + 4 * i, words[i]);
  int wrong = 0;
  // Ten mismatches end the run after the current A word, so a broken rule does not flood the
  // output.
  for (u32 a = 0; a < 4096 && wrong < 10; ++a) {
    const int la = static_cast<int>(a / 7 % 4), sa = static_cast<int>(a % 3);
    g.store(FIELD(flags_b), words[a]);
    g.store(FIELD(level), static_cast<u32>(la));
    g.store(FIELD(strength), static_cast<u32>(sa));
    // One call clashes A with all 4096 B words and leaves a byte for each: the strength winners
    // first, then the level winners from +4096.
    g.call(symbols::sym_hit_clashes, {kSet, kSetB, kWords, 4096, kClashOut});
    for (u32 b = 0; b < 4096; ++b) {
      // B's level and strength are not stored from here, so these formulas must stay equal to what
      // hit_clashes uses for word b. b % 4 is the index's two low bits, which ties B's level to
      // its bits 0x1 and 0x2.
      const int lb = static_cast<int>(b % 4), sb = static_cast<int>(b % 3);
      for (const bool by_level : {false, true}) {
        const u32 got = g.guest().runtime().memory.load8(kClashOut + (by_level ? 4096 : 0) + b);
        const int want = clash_model(words[a], words[b], la, lb, sa, sb, by_level);
        if (got == static_cast<u32>(want)) continue;
        ADD_FAILURE() << std::hex << "A " << words[a] << " level " << la << " strength " << sa << ", B " << words[b]
                      << " level " << lb << " strength " << sb << (by_level ? " by level" : "") << ": " << got
                      << " not " << want;
        ++wrong;
      }
    }
  }
}

TEST(HitSetAddSphere, SpheresTheirPointsAndTheStoreOfATickingSet) {
  HitGuest g;
  const u32 spheres = kCapsules + 0x200, points = kPoints + 0x80;
  g.call(symbols::sym_HitSetInitSpheres, {kSetB, 0, 1, kStepRecord, spheres, points, 12});
  g.put_vec(kSetArgs, {1, 2, 3});
  g.store(kSetArgs + 12, bits(0.25f));
  g.call(symbols::sym_hit_add_sphere, {kSetB, 0, kSetArgs, kSetArgs + 12});
  EXPECT_EQ(g.load(spheres), 0u) << "no matrix: nothing added";
  g.call(symbols::sym_hit_add_sphere, {kSetB, kMatrix, kSetArgs, kSetArgs + 12});
  EXPECT_EQ(g.load(spheres), 1u);
  // 0x9 is the present bit 0x1 and the sphere mark 0x8, with the testable bit 0x2 still clear.
  EXPECT_EQ(g.load(spheres + 4), 0x9u) << "marked 0x8, untestable before the tests open";
  EXPECT_EQ(g.vec(points).z, 3.0) << "its centre as the reference point";
  g.call(symbols::sym_hit_add_capsule, {kSetB, 0, kSetArgs, 0, kSetArgs, kSetArgs + 12});
  // Spheres are 28 bytes apart, so a second volume would start here.
  EXPECT_EQ(g.load(spheres + 28), 0u) << "a sphere set takes no capsule";
  // The store runs only for a ticking set.
  g.put_vec(points, {0, 0, 0});
  // The point was zeroed just before, so a store by the idle set would show as 3.
  g.call(symbols::sym_HitSetStorePositions, {kSetB});
  EXPECT_EQ(g.vec(points).z, 0.0) << "idle";
  // Setting the active time alone is enough for the store to run; the set was never started.
  g.store(kSetB + offsetof(HitVolumeSet, active_time), bits(5.0f));
  g.call(symbols::sym_HitSetStorePositions, {kSetB});
  EXPECT_EQ(g.vec(points).z, 3.0);
  EXPECT_EQ(g.vec(points + 12).z, 0.0) << "an inactive volume leaves its point";
}

// Angles are 16-bit parts of a turn. Horizontally 0 points along z and 0x4000 along x; vertically
// 0x4000 is level, 0 points down and 0x8000 up.
TEST(HitSetDirFromAngles, SixteenthsAndEighths) {
  const struct {
    u32 vertical, horizontal;
    col_model::V before, want;
  } cases[] = {
      {0x4000, 0, {}, {0, 0, 1}},
      {0x4000, 0x4000, {}, {1, 0, 0}},
      {0x4000, 0x2000, {}, {0.7071068, 0, 0.7071068}},
      {0, 0, {}, {0, -0.7071068, 0.7071068}},
      {0x8000, 0xC000, {}, {-0.7071068, 0.7071068, 0}},
      {0x4000, 0x1800, {0.5, 0, 0}, {1, 0, 0}},  // not a sixteenth: x kept, z = 0
      {0x9000, 0x8000, {}, {0, 0, -1}},          // not an eighth: y = 0
  };
  HitGuest g;
  for (const auto& c : cases) {
    // The old vector is an input too: with 0x1800 its x of 0.5 is kept, z becomes 0, and scaling
    // to unit length gives (1, 0, 0).
    g.put_vec(kSetArgs, c.before);
    g.call(symbols::sym_HitSetDirFromAngles, {kSetArgs, c.vertical, c.horizontal});
    const col_model::V got = g.vec(kSetArgs);
    EXPECT_NEAR(got.x, c.want.x, 1e-6) << c.vertical << " " << c.horizontal;
    EXPECT_NEAR(got.y, c.want.y, 1e-6) << c.vertical << " " << c.horizontal;
    EXPECT_NEAR(got.z, c.want.z, 1e-6) << c.vertical << " " << c.horizontal;
  }
}

TEST(HitSetFindGroundContact, TheFirstVolumeNearTheGround) {
  talvok::asset_writer::ColFile f;
  f.vertex_lists = {{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}};
  // The corner order makes both triangles of the floor face up.
  f.meshes = {{0, 0, {}, {{{0, 2, 1}, {}}, {{0, 3, 2}, {}}}}};
  talvok::asset_writer::ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
  HitGuest g;
  const u32 file = GuestCall::kInput + 0x10000;
  g.guest().runtime().memory.copy_in(file, bytes);
  g.call(symbols::sym_col_start, {0x40000, file, static_cast<u32>(bytes.size())});
  ASSERT_NE(g.call(symbols::sym_StgColCreateFromData, {file, 1, 0}), 0u);
  g.init_capsules();
  // The set is started but not ticked: the ground search finds volumes that are not yet testable.
  g.start(1, false, 0, 0, 100);
  g.add_capsule({0, 3, 0}, {0, 2, 0}, 0.5f);     // 2 above the ground: too far
  g.add_capsule({1, 1, 0}, {1.3, 0.4, 0}, 0.5f);  // its second end 0.4 above it
  const u32 point = kSetArgs + 0x40, dir = kSetArgs + 0x50, tri = kSetArgs + 0x60;
  ASSERT_EQ(g.call(symbols::sym_HitSetFindGroundContact, {kSet, point, dir, tri}), 1u);
  const col_model::V p = g.vec(point), d = g.vec(dir);
  EXPECT_NEAR(p.x, 1.3, 1e-6);
  EXPECT_NEAR(p.y, 0.0, 1e-6);
  // The axis runs by (0.3, -0.6, 0) from the first end to the second. Its length is about 0.671,
  // so the direction is about (0.447, 0.894, 0) once y is negated.
  const double l = std::sqrt(0.09 + 0.36);
  EXPECT_NEAR(d.x, 0.3 / l, 1e-5);
  EXPECT_NEAR(d.y, 0.6 / l, 1e-5) << "the axis direction with y negated";
  EXPECT_NE(g.load(tri), 0u);
  g.call(symbols::sym_HitSetInitSpheres, {kSetB, 0, 1, kStepRecord, kCapsules + 0x200, 0, 12});
  EXPECT_EQ(g.call(symbols::sym_HitSetFindGroundContact, {kSetB, point, dir, 0}), 0u) << "no volumes";
}

// The sweep against a wall across x = 2 facing the origin, each capsule's sphere standing at
// its second end and seen from its first: a capsule through the wall counts between its ends
// and takes the move's direction (toward the first end); one whose second end is at the wall
// takes the wall's normal; the first volume that hits decides; spheres move from their stored
// positions; nothing reached, no stored positions or boxes give 0.
TEST(HitSetStageSweep, CapsulesEndToEndAndSpheresFromTheirLastPlace) {
  talvok::asset_writer::ColFile f;
  f.vertex_lists = {{{2, 0, -5}, {2, 0, 5}, {2, 5, 5}, {2, 5, -5}}};
  // The corner order turns the wall's face toward -x, the side on which the capsules start.
  f.meshes = {{0, 0, {}, {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}}}};
  talvok::asset_writer::ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
  const u32 file = GuestCall::kInput + 0x10000, point = kSetArgs + 0x40, dir = kSetArgs + 0x50, tri = kSetArgs + 0x60;
  struct Capsule {
    col_model::V a, b;
    float radius;
  };
  struct Case {
    const char* name;
    std::vector<Capsule> capsules;
    u32 hits;
    col_model::V direction;  // {} for the wall's normal
  };
  // The axis from (0, 1, -1) to (3, 1, 1) is (3, 0, 2), with the length of the square root of 13.
  // The expected direction is its reverse.
  const double l = std::sqrt(13.0);
  const Case cases[] = {
      {"through the wall", {{{0, 1, -1}, {3, 1, 1}, 0.2f}}, 1, {-3 / l, 0, -2 / l}},
      {"the second end at the wall", {{{0, 1, -1}, {2, 1, 0}, 0.5f}}, 1, {}},
      {"short of the wall", {{{0, 1, 0}, {1, 1, 0}, 0.2f}}, 0, {}},
      {"the second capsule reaches", {{{0, 1, 0}, {1, 1, 0}, 0.2f}, {{0, 2, -1}, {3, 2, 1}, 0.2f}}, 1, {-3 / l, 0, -2 / l}},
  };
  for (const Case& c : cases) {
    HitGuest g;
    g.guest().runtime().memory.copy_in(file, bytes);
    g.call(symbols::sym_col_start, {0x40000, file, static_cast<u32>(bytes.size())});
    ASSERT_NE(g.call(symbols::sym_StgColCreateFromData, {file, 1, 0}), 0u);
    g.init_capsules();
    g.start(1, false, 0, 0, 100);
    for (const Capsule& k : c.capsules) g.add_capsule(k.a, k.b, k.radius);
    // Zeroed so that a nonzero word after the sweep shows that a triangle was written.
    g.store(tri, 0);
    ASSERT_EQ(g.call(symbols::sym_HitSetStageSweep, {kSet, point, dir, tri}), c.hits) << c.name;
    if (c.hits == 0) continue;
    const col_model::V p = g.vec(point), d = g.vec(dir);
    // The contact point is held only to a band in front of the wall at x = 2, while the direction
    // is checked closely.
    EXPECT_GE(p.x, 1.4) << c.name;
    EXPECT_LE(p.x, 2.0) << c.name;
    ASSERT_NE(g.load(tri), 0u) << c.name;
    const bool normal = c.direction.x == 0 && c.direction.z == 0;
    // An empty direction in a case stands for the wall's normal, which is -1 along x.
    const col_model::V want = normal ? col_model::V{-1, 0, 0} : c.direction;
    EXPECT_NEAR(d.x, want.x, 1e-6) << c.name;
    EXPECT_NEAR(d.y, want.y, 1e-6) << c.name;
    EXPECT_NEAR(d.z, want.z, 1e-6) << c.name;
  }

  HitGuest g;
  g.guest().runtime().memory.copy_in(file, bytes);
  g.call(symbols::sym_col_start, {0x40000, file, static_cast<u32>(bytes.size())});
  ASSERT_NE(g.call(symbols::sym_StgColCreateFromData, {file, 1, 0}), 0u);
  g.call(symbols::sym_HitSetInitSpheres, {kSetB, 0, 1, kStepRecord, kCapsules + 0x200, 0, 12});
  g.start(1, false, 0, 0, 100, kSetB);
  g.put_vec(kSetArgs, {0, 1, -0.5});
  g.store(kSetArgs + 12, bits(0.3f));
  g.call(symbols::sym_hit_add_sphere, {kSetB, kMatrix, kSetArgs, kSetArgs + 12});
  EXPECT_EQ(g.call(symbols::sym_HitSetStageSweep, {kSetB, point, dir, tri}), 0u) << "spheres without stored positions";
  // The position store was null at the set's start and is put in directly, so the sphere's last
  // place can be chosen freely.
  g.store(kSetB + offsetof(HitVolumeSet, positions), kPoints);
  g.put_vec(kPoints, {2.1, 1, 0.5});
  ASSERT_EQ(g.call(symbols::sym_HitSetStageSweep, {kSetB, point, dir, tri}), 1u) << "a sphere from its last place";
  const col_model::V d = g.vec(dir);
  // The sphere moves from (2.1, 1, 0.5) to (0, 1, -0.5), a move of (-2.1, 0, -1), so the expected
  // direction is that vector over its length of about 2.33.
  const double m = std::sqrt(2.1 * 2.1 + 1.0);
  EXPECT_NEAR(d.x, -2.1 / m, 1e-6) << "between the places: the move's direction";
  EXPECT_NEAR(d.z, -1.0 / m, 1e-6);
  // From x = 1 to x = 0 the sphere of radius 0.3 stays at least 0.7 short of the wall.
  g.put_vec(kPoints, {1.0, 1, 0});
  EXPECT_EQ(g.call(symbols::sym_HitSetStageSweep, {kSetB, point, dir, tri}), 0u) << "a sphere moving clear of the wall";
  g.store(kSetB + offsetof(HitVolumeSet, volume_kind), 3);
  EXPECT_EQ(g.call(symbols::sym_HitSetStageSweep, {kSetB, point, dir, tri}), 0u) << "boxes are not swept";
}

}  // namespace
}  // namespace fighters_test

#undef FIELD  // this file's own, not for the sources batched after it
