// Shot clashes on a field of two fighters: the clash costs, which shots may meet, two ordinary
// shots and a shot against a barrier by their sets' winner (hits used, events, ends, places),
// anchored beams cut at their contact and refreshed once a pass, and a shot against the
// defender's counter set and guard set.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "shot_field.h"

namespace battle_test {
namespace {

// Builds a small battle in guest memory for its cases, runs the game's own clash routines on it
// and reads the outcome back from fixed offsets in the shot, task and fighter records. Clash is
// the shared fixture: shot and beam create and arm, pass prepares, places and collides, and
// melee_set opens the defender's set, while the tests overwrite single words between those steps.
// The order matters, because shot only notes a z and that place is not written until pass runs.
// Tables pair set-ups with expected hits used, event codes, ends and places, so a changed rule
// shows up as a named row.
constexpr u32 kSetStrength = kShotSet + 48;
// A fighter's set is laid out like a shot's: its strength also sits 48 bytes in, as melee_set
// writes it. Bit 0x1 of its first word reads as open.
constexpr u32 kFighterSet = 3268, kTimer1 = 996;
// The event mask is nine bits wide because clashes with a fighter's set add 0x100 to the code: 258
// is 0x102 and 264 is 0x108, beside the plain 2 and 8 of shot against shot. The held bit lies
// outside the mask and is tested apart.
constexpr u32 kHeldBit = 0x400, kEventBits = 0x1FF, kBarrier = 0x2, kBeamFree = 0x10000000;
// kSetSpent has the same value as kBeamFree but belongs to another word: this one is read from the
// fighter at +540, the other is written to a shot's class.
constexpr u32 kClashed = 0x8000000, kSetSpent = 0x10000000;  // fighter +540

struct Clash : ShotField {
  Clash() {
    for (u32 f : {a, d}) {
      // Words 0, 5, 10 and 15 are the diagonal, so both fighters start with an identity body
      // matrix.
      for (u32 i = 0; i < 16; ++i) g.storef(f + kBodyMatrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
      g.store(f + kState, g.load(f + kState) | 0x2);
    }
    // Byte 56 is word 14, the z of the translation row. The defender therefore stands at z 0.5,
    // which is where the volumes of melee_set are centred.
    g.storef(d + kBodyMatrix + 56, 0.5f);
    life(100, 0);
    // Speed 0 replaces the 100 that ShotField puts in the block, so a shot has no travel of its
    // own and the distances in the tables hold.
    block(0, 0x4000, 0, 1.0f, 0, 1000);
  }
  // A still sphere shot of the owner at (0, 0, z) flying along +Z, with its strength and limit.
  u32 shot(u32 owner, float z, int32_t strength, float limit = 9.0f) {
    const u32 s = g.call(symbols::sym_ShotCreate, {owner, 0, static_cast<u32>(-1), 0, 0, kParams});
    g.call(symbols::sym_ShotKindSetup, {owner, 0, s, kParams, kBlock});
    // The call takes u32 words, so the radius goes in as the bit pattern of the float. With 0.3 on
    // both sides two shots touch up to 0.6 apart, the sum the tables are built around.
    g.call(symbols::sym_shot_arm_sphere, {s, bits(0.3f), 10});
    // Limit, strength and direction are written after set-up and arming, so the values under test
    // are the ones that stand.
    g.storef(s + kShotHitLimit, limit);
    g.store(s + kSetStrength, static_cast<u32>(strength));
    g.storef(s + kShotDirection + 8, 1.0f);
    // Only noted here. pass writes it to the records, so a test that calls a routine without pass
    // sees the shot where set-up left it.
    z_of[s] = z;
    return s;
  }
  // A still anchored beam of the owner from the start (hundredths) along the yaw, 2 long, its
  // capsule of the radius, strength 0 and limit 9.
  u32 beam(u32 owner, std::array<int32_t, 3> start, int32_t yaw, float radius) {
    // The kind block is shared scratch memory, so it is switched to kind 3 for this beam and put
    // back to kind 0 before returning. Without that, a later call of shot would be set up from a
    // beam's block.
    block(3, 0x4000, 0, 1.0f, 0, 1000);
    g.store(kBlock + kBlockAngles + 4, static_cast<u32>(yaw));
    for (u32 i = 0; i < 3; ++i) g.store(kBlock + 8 + 4 * i, static_cast<u32>(start[i]));
    const u32 s = g.call(symbols::sym_ShotCreate, {owner, 3, static_cast<u32>(-1), 0, 0, kParams});
    const u32 w = g.call(symbols::sym_ShotKindSetup, {owner, 0, s, kParams, kBlock});
    // The length lives in the task, not in the shot. The refresh has to follow it, since that is
    // what brings the shot's position to the beam's end, 2 from the start.
    g.storef(w + kTaskLength, 2.0f);
    g.call(symbols::sym_ShotBeamRefresh, {w});
    g.call(symbols::sym_shot_arm_capsule, {s, bits(radius), 10});
    g.storef(s + kShotHitLimit, 9.0f);
    block(0, 0x4000, 0, 1.0f, 0, 1000);
    return s;
  }
  // The shots prepared (armed) and placed, then shot-against-shot passes from a to d, within
  // an attack pass's keeping of boxes and refreshes when `kept`.
  void pass(u32 rounds = 1, bool kept = false) {
    // Preparing comes before placing, so whatever position it writes is replaced by the one the
    // test asked for.
    g.call(symbols::sym_ChrShotsFramePrepare, {a});
    g.call(symbols::sym_ChrShotsFramePrepare, {d});
    // The place is written twice, to the translation z of the task's drawn matrix and to the
    // shot's own position, so that the two agree. Beams are not in the map and stay where their
    // refresh put them.
    for (const auto& [s, z] : z_of) {
      g.storef(task(s) + kTaskDrawn + 56, z);
      g.storef(s + kShotPosition + 8, z);
    }
    for (const auto& [s, z] : previous_z_of) g.storef(s + kShotPrevious + 8, z);
    // Begun only after the shots are placed, so anything kept during the pass is taken from the
    // places under test.
    if (kept) g.call(symbols::sym_ShotRefreshPassBegin, {});
    // Rounds follow each other without a new prepare or placement, so the second one meets the
    // shots as the first left them.
    for (u32 i = 0; i < rounds; ++i) g.call(symbols::sym_ShotClashPass, {a, 0, d, 0});
    if (kept) g.call(symbols::sym_ShotRefreshPassEnd, {});
  }
  // The defender's set armed with a volume of radius 0.3 at its origin, its properties and strength.
  void melee_set(bool capsule, u32 flags_b, int32_t strength) {
    g.call(symbols::sym_melee_arm_volume, {d, bits(0.3f), capsule ? 1u : 0u});
    // Properties and strength follow the arming, so they cannot be overwritten by it.
    g.store(d + kFighterSet + 40, flags_b);
    g.store(d + kFighterSet + 48, static_cast<u32>(strength));
  }
  float used(u32 s) { return g.real(s + kShotHitsUsed); }
  u32 state(u32 s) { return g.load(s + kShotState); }
  // Both maps are keyed by the shot's guest address. z_of is filled by shot. previous_z_of is
  // filled by a test, and a shot without an entry keeps the previous position it already has.
  std::map<u32, float> z_of, previous_z_of;
};

TEST(ShotClash, TheCostTableByStrengthsPropertiesAndTheFlatRule) {
  struct Case {
    int32_t own, other;
    u32 own_b, other_b, own_class;
    float cost;
  };
  // For an own strength up to 2, equal strengths cost 1, a lead halves the cost for each step (1
  // against 0 is 0.5, 2 against 0 is 0.25), and a deficit adds one for each step (1 against 3 is
  // 3). The flat rows instead cost the other's strength plus one, whatever the lead: 2 against 1
  // with class 0x80 is 2, not 0.5, and 3 against 2 is 3.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 1.0f},        {1, 1, 0, 0, 0, 1.0f},     {2, 1, 0, 0, 0, 0.5f},
      {2, 0, 0, 0, 0, 0.25f},       {1, 0, 0, 0, 0, 0.5f},     {3, 0, 0, 0, 0, 1.0f},  // b = 3 keeps the flat value
      {3, 2, 0, 0, 0, 3.0f},        {0, 1, 0, 0, 0, 2.0f},     {0, 2, 0, 0, 0, 3.0f},
      {1, 3, 0, 0, 0, 3.0f},        {2, 1, 0, 0, 0x80, 2.0f},  // the flat rule
      {2, 0, 0, 0x2, 0, 1.0f},      // the other's property 0x2: flat
      {2, 1, 0x2, 0, 0, 0.0f},      {0, 3, 0x2, 0, 0x80, 0.0f},  // the own property alone costs nothing
      {2, 1, 0x2, 0x2, 0, 2.0f},    // both: flat
  };
  for (const Case& c : cases) {
    Clash t;
    const u32 s = t.shot(t.a, 0.0f, c.own), o = t.shot(t.d, 0.0f, c.other);
    t.g.store(s + kSetFlagsB, c.own_b);
    t.g.store(o + kSetFlagsB, c.other_b);
    t.g.store(s + kShotClass, c.own_class);
    t.g.call(symbols::sym_ShotAddClashCost, {s, s + kShotSet, o, o + kShotSet});
    // The same call again shows that the cost is added to the hits used rather than stored over
    // them: 2 against 0 gives 0.25, then 0.5.
    t.g.call(symbols::sym_ShotAddClashCost, {s, s + kShotSet, o, o + kShotSet});
    EXPECT_FLOAT_EQ(t.used(s), 2.0f * c.cost) << c.own << " against " << c.other << ", " << c.own_b << "/"
                                              << c.other_b << "/" << c.own_class << ": added each time";
  }
}

TEST(ShotClash, TheIgnoreMasksKeepShotsApartBothWays) {
  struct Case {
    u32 behaviour, other_class, other_mode;
    bool clash;
  };
  // Behaviour 0x4 shuts out class 0x1, 0x8 shuts out class 0x2, and 0x20 shuts out mode 0x400000.
  // The crossed rows show that no bit covers another's target, and the last row that class and
  // mode alone keep nothing apart.
  const Case cases[] = {{0x4, 0x1, 0, false}, {0x8, 0x2, 0, false}, {0x20, 0, 0x400000, false},
                        {0x4, 0x2, 0, true},  {0x8, 0x1, 0, true},  {0x20, 0x1, 0, true},
                        {0, 0x3, 0x400000, true}};
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      Clash t;
      const u32 s = t.shot(t.a, 0.0f, 0), o = t.shot(t.d, 0.0f, 0);
      t.g.store(s + kShotBehaviour, c.behaviour);
      t.g.store(o + kShotClass, c.other_class);
      t.g.store(o + kShotMode, c.other_mode);
      // The masks stay on s while the arguments change places, so the answer must not depend on
      // which shot is asked first.
      const u32 got = reversed ? t.g.call(symbols::sym_ShotsMayClash, {o, s}) : t.g.call(symbols::sym_ShotsMayClash, {s, o});
      EXPECT_EQ(got, c.clash ? 1u : 0u) << std::hex << c.behaviour << " against " << c.other_class << "/" << c.other_mode;
    }
  }
}

TEST(ShotClash, TwoShotsOrAShotAndABarrierByTheirWinnerCostsAndLimits) {
  struct Case {
    const char* what;
    bool barrier;  // M is a barrier
    int32_t o_strength, m_strength;
    float o_limit, m_limit;
    float o_used, m_used;
    u32 o_event, m_event;
    bool o_ended, m_ended;
    float o_prev_z, o_dir_z, m_prev_z, m_dir_z;
  };
  // Sums come from the cost table. When O prevails with 1 against 0 it pays 0.5 and one hit, 1.5
  // in all, while an ordinary loser ends with 0 used. Against a barrier the loser pays as well: 0
  // against 2 costs 3.0, beside the barrier's 0.25 and one hit. When both prevail there, two costs
  // of 1 and one hit make 3.0. A winner with a limit of 1 reads 0 afterwards, not 1.25.
  const Case cases[] = {
      {"both prevail, neither spent: each cost twice", false, 0, 0, 9, 9, 2.0f, 2.0f, 8, 8, false, false, 0, 1, 0, 1},
      {"both prevail, both spent: each cost twice", false, 0, 0, 1, 1, 2.0f, 2.0f, 8, 8, true, true, 0, 1, 0, 1},
      {"both prevail, one spent: each cost once", false, 0, 0, 1, 9, 1.0f, 1.0f, 8, 8, true, false, 0, 1, 0, 1},
      {"O prevails: its cost and one hit, M ends", false, 1, 0, 9, 9, 1.5f, 0.0f, 0, 2, false, true, 0, 1, 0, 1},
      {"M prevails: its cost and one hit, O ends", false, 0, 2, 9, 9, 0.0f, 1.25f, 2, 0, true, false, 0, 1, 0, 1},
      {"the one hit stays below the winner's limit", false, 2, 0, 1, 9, 0.0f, 0.0f, 0, 2, false, true, 0, 1, 0, 1},
      {"the winner spent by its cost ends too", false, 0, 3, 9, 1, 0.0f, 0.0f, 2, 2, true, true, 0, 1, 0, 1},
      {"the barrier prevails: the shot ends with event 4, the barrier takes its place", true, 0, 2, 9, 9, 3.0f,
       1.25f, 4, 0, true, false, 0.0f, 1.0f, 0.1f, -1.0f},
      {"the shot prevails unspent: reflected, held, the barrier ends", true, 2, 0, 9, 9, 1.25f, 3.0f, 64, 2, false,
       true, 0.1f, -1.0f, 0.1f, 1.0f},
      {"both prevail unspent: each cost twice and one hit, both end", true, 0, 0, 9, 9, 3.0f, 3.0f, 8, 8, true, true,
       0.0f, 1.0f, 0.1f, -1.0f},
  };
  for (const Case& c : cases) {
    Clash t;
    // The shots are 0.3 apart with radii of 0.3 each, so every row touches and only strengths,
    // limits and the barrier class decide the result.
    const u32 o = t.shot(t.a, 0.1f, c.o_strength, c.o_limit), m = t.shot(t.d, 0.4f, c.m_strength, c.m_limit);
    if (c.barrier) t.g.store(m + kShotClass, kBarrier);
    t.pass();
    EXPECT_FLOAT_EQ(t.used(o), c.o_used) << c.what;
    EXPECT_FLOAT_EQ(t.used(m), c.m_used) << c.what;
    EXPECT_EQ(t.state(o) & kEventBits, c.o_event) << c.what;
    EXPECT_EQ(t.state(m) & kEventBits, c.m_event) << c.what;
    EXPECT_EQ((t.state(o) & kEnded) != 0, c.o_ended) << c.what;
    EXPECT_EQ((t.state(m) & kEnded) != 0, c.m_ended) << c.what;
    // The previous z tells who was moved. It stays 0 between ordinary shots, but a barrier gets
    // 0.1, the place of the shot it met, instead of its own 0.4. A reflected shot gets 0.1 too,
    // with its direction turned to -1.
    EXPECT_FLOAT_EQ(t.g.real(o + kShotPrevious + 8), c.o_prev_z) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(o + kShotDirection + 8), c.o_dir_z) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(m + kShotPrevious + 8), c.m_prev_z) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(m + kShotDirection + 8), c.m_dir_z) << c.what;
    if (c.barrier) {
      EXPECT_EQ(t.state(o) & 0x2000, 0x2000u) << c.what << ": the shot met a barrier";
      EXPECT_EQ(t.state(m) & 0x4000, 0x4000u) << c.what << ": the barrier was met";
      EXPECT_EQ(t.g.load(t.d + k540) & kClashed, kClashed) << c.what << ": the barrier's owner clashed";
      EXPECT_EQ(t.g.sload(o + kShotContacts), 1) << c.what;
    } else if (c.o_event == 8) {
      // Held is expected on both shots even when one or both have ended, so it does not mean that
      // a shot goes on.
      EXPECT_EQ(t.state(o) & kHeldBit, kHeldBit) << c.what;
      EXPECT_EQ(t.state(m) & kHeldBit, kHeldBit) << c.what;
    }
  }
}

TEST(ShotClash, TwoAnchoredBeamsAreCutShortOfTheirContact) {
  struct Case {
    const char* what;
    u32 o_class;
    float o_length, m_length;  // afterwards
  };
  // O from the origin along +Z (radius 0.2), M from (1, 0, 0.5) along -X (radius 0.3): they
  // cross at (0, 0, 0.5) with a depth of 0.5, so each ends its radius and 0.25 short of it.
  const Case cases[] = {{"both cut", 0, 0.5f - 0.45f, 1.0f - 0.55f},
                        {"a free beam keeps both whole", kBeamFree, 2.0f, 2.0f}};
  for (const Case& c : cases) {
    Clash t;
    // Start offsets are in hundredths, so {100, 0, 50} is (1, 0, 0.5), and yaw 0xC000 points along
    // -X.
    const u32 o = t.beam(t.a, {0, 0, 0}, 0, 0.2f), m = t.beam(t.d, {100, 0, 50}, 0xC000, 0.3f);
    t.g.store(o + kShotClass, c.o_class);
    t.pass();
    const u32 ow = t.task(o), mw = t.task(m);
    // Cut, O is left 0.05 long and M 0.45, which puts M's end at x 0.55. Uncut, M runs from x 1 to
    // x -1. Setting the free class on O alone spares both beams.
    EXPECT_NEAR(t.g.real(ow + kTaskLength), c.o_length, 1e-5) << c.what;
    EXPECT_NEAR(t.g.real(mw + kTaskLength), c.m_length, 1e-5) << c.what;
    EXPECT_NEAR(t.pos(o, 2), c.o_length, 1e-5) << c.what << ": refreshed at its new end";
    EXPECT_NEAR(t.pos(m, 0), 1.0f - c.m_length, 1e-5) << c.what;
    if (c.o_class == 0) {
      EXPECT_NEAR(t.g.real(ow + kTaskContact + 8), 0.5f, 1e-5) << c.what << ": the contact point";
      EXPECT_NEAR(t.g.real(mw + kTaskContact + 8), 0.5f, 1e-5) << c.what;
    }
  }
}

TEST(ShotClash, ABeamMeetingABarrierIsCutAtTheContactLessItsRadius) {
  struct Case {
    const char* what;
    int32_t beam_strength, barrier_strength;
    u32 beam_class;
    bool cut;
  };
  // The cut does not depend on who wins. Only the beam's own free class prevents it.
  const Case cases[] = {{"both prevail", 0, 0, 0, true},
                        {"the barrier prevails", 0, 2, 0, true},
                        {"the beam prevails", 2, 0, 0, true},
                        {"a free beam is not cut", 0, 0, kBeamFree, false}};
  for (const Case& c : cases) {
    Clash t;
    const u32 o = t.beam(t.a, {0, 0, 0}, 0, 0.2f), m = t.shot(t.d, 1.2f, c.barrier_strength);
    t.g.store(o + kSetStrength, static_cast<u32>(c.beam_strength));
    t.g.store(o + kShotClass, c.beam_class);
    t.g.store(m + kShotClass, kBarrier);
    t.pass();
    const u32 w = t.task(o);
    const float contact = t.g.real(w + kTaskContact + 8);
    // The barrier is a sphere of radius 0.3 at z 1.2, so the axis enters at 0.9. The cut beam ends
    // its own radius of 0.2 short of that, at 0.7. A free beam has the contact point recorded too
    // but keeps its length of 2.
    EXPECT_NEAR(contact, 0.9f, 1e-5) << c.what << ": where the beam's axis enters the barrier";
    const float length = c.cut ? contact - 0.2f : 2.0f;
    EXPECT_NEAR(t.g.real(w + kTaskLength), length, 1e-5) << c.what;
    EXPECT_NEAR(t.pos(o, 2), length, 1e-5) << c.what << ": refreshed at its new end";
  }
}

TEST(ShotClash, AnAttackPassRefreshesABeamOnceUntilAContactMovesIt) {
  Clash t;
  const u32 o = t.beam(t.a, {0, 0, 0}, 0, 0.2f);
  // Moves the beam's end away to 9 and reports whether the refresh brought it back to 2. A skipped
  // refresh leaves the 9 in place, which is how a fresh beam is told from a stale one.
  const auto moved_then_refreshed = [&](bool stale) {
    t.g.storef(o + kShotPosition + 8, 9.0f);
    if (stale) t.g.call(symbols::sym_ShotRefreshStale, {o});
    t.g.call(symbols::sym_ShotRefreshOnce, {o});
    return t.pos(o, 2) == 2.0f;  // back at the end, 2 along +Z
  };
  // The steps share one beam and build on each other: the third expects a skip only because the
  // second already refreshed the beam within the same pass.
  EXPECT_TRUE(moved_then_refreshed(false)) << "outside a pass every refresh runs";
  t.g.call(symbols::sym_ShotRefreshPassBegin, {});
  EXPECT_TRUE(moved_then_refreshed(false)) << "the pass's first refresh runs";
  EXPECT_FALSE(moved_then_refreshed(false)) << "then the beam is fresh";
  EXPECT_TRUE(moved_then_refreshed(true)) << "a contact that moved it makes it stale";
  t.g.call(symbols::sym_ShotRefreshPassEnd, {});
  EXPECT_TRUE(moved_then_refreshed(false)) << "after the pass every refresh runs again";
  t.g.call(symbols::sym_ShotRefreshPassBegin, {});
  EXPECT_TRUE(moved_then_refreshed(false)) << "a new pass refreshes it again";
}

// The scans skip pairs whose volumes' boxes are too far apart; at the edge of the tests' reach
// (spheres within their radii's sum, capsules within the square root of it, a sphere at its
// previous position) the pair still clashes, and a pass that keeps the boxes gives what passes
// without them give.
TEST(ShotClash, PairsAtTheEdgeOfTheirReachClashAlikeWithTheBoxesKeptOrNot) {
  struct Case {
    const char* what;
    bool beams;
    float m_at;       // M's z (spheres of radius 0.3) or x (beams of radius 0.1 along +Z)
    float o_z, o_previous_z;
    bool touches;
  };
  // Spheres of 0.3 reach 0.6, hence 0.59 and 0.61. Beams of 0.1 sum to 0.2, whose square root is
  // about 0.447, hence 0.4 and 0.46. The last sphere is 1.6 away at its current z of 2 but only
  // 0.3 away at its previous 0.1.
  const Case cases[] = {{"spheres just within the sum of their radii", false, 0.59f, 0.0f, 0.0f, true},
                        {"spheres just beyond it", false, 0.61f, 0.0f, 0.0f, false},
                        {"capsules beyond that sum, within its square root", true, 0.4f, 0.0f, 0.0f, true},
                        {"capsules beyond its square root", true, 0.46f, 0.0f, 0.0f, false},
                        {"a sphere touching at its previous position", false, 0.4f, 2.0f, 0.1f, true}};
  struct Outcome {
    float used[2], z[2];
    u32 state[2];
  };
  for (const Case& c : cases) {
    // Each run builds its own field, so plain and kept passes start from the same state and can be
    // compared word for word.
    const auto run = [&c](u32 rounds, bool kept) {
      Clash t;
      u32 o, m;
      if (c.beams) {
        o = t.beam(t.a, {0, 0, 0}, 0, 0.1f);
        // Adding 0.5 before the cast rounds to the nearest hundredth. A product a little under 46
        // would otherwise be cut down to 45.
        m = t.beam(t.d, {static_cast<int32_t>(c.m_at * 100.0f + 0.5f), 0, 0}, 0, 0.1f);
        for (u32 s : {o, m})  // still: the previous position is the end
          for (u32 i = 0; i < 3; ++i) t.g.storef(s + kShotPrevious + 4 * i, t.pos(s, i));
      } else {
        o = t.shot(t.a, c.o_z, 0);
        m = t.shot(t.d, c.m_at, 0);
        // Zero in the table stands for no previous position to set, so a row cannot ask for 0
        // explicitly.
        if (c.o_previous_z != 0.0f) t.previous_z_of[o] = c.o_previous_z;
      }
      t.pass(rounds, kept);
      Outcome out;
      const u32 both[] = {o, m};
      for (u32 i = 0; i < 2; ++i) {
        out.used[i] = t.used(both[i]);
        out.z[i] = t.pos(both[i], 2);
        out.state[i] = t.state(both[i]);
      }
      return out;
    };
    const Outcome once = run(1, false);
    EXPECT_EQ(once.state[0] & kEventBits, c.touches ? 8u : 0u) << c.what;
    EXPECT_EQ(once.state[1] & kEventBits, c.touches ? 8u : 0u) << c.what;
    if (c.o_previous_z != 0.0f) EXPECT_FLOAT_EQ(once.z[0], c.o_previous_z) << c.what << ": moved back there";
    // Two rounds matter because the first can move a shot, such as the sphere taken from 2.0 back
    // to 0.1. A box still kept from before that move would make the second round differ from the
    // plain one.
    for (u32 rounds : {1u, 2u}) {
      const Outcome plain = run(rounds, false), kept = run(rounds, true);
      for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(kept.state[i], plain.state[i]) << c.what << ", " << rounds << " rounds: shot " << i;
        EXPECT_FLOAT_EQ(kept.used[i], plain.used[i]) << c.what << ", " << rounds << " rounds: shot " << i;
        EXPECT_FLOAT_EQ(kept.z[i], plain.z[i]) << c.what << ", " << rounds << " rounds: shot " << i;
      }
    }
  }
}

TEST(ShotClash, ShotsWaitingOrApartOrUnderTheStoppingRulesDoNotClash) {
  struct Case {
    const char* what;
    u32 rules, timer1;
    float m_z;
  };
  // The first three rows are 0.4 apart, well within the reach of 0.6, so only the rule flag or the
  // timer can stop the clash. The last has no rule set and fails on distance alone.
  const Case cases[] = {{"rule flag 0x400", 0x400, 0, 0.4f}, {"rule flag 0x8", 0x8, 0, 0.4f},
                        {"timer 1 running", 0, 3, 0.4f},    {"out of reach", 0, 0, 0.7f}};
  for (const Case& c : cases) {
    Clash t;
    const u32 o = t.shot(t.a, 0.0f, 0), m = t.shot(t.d, c.m_z, 0);
    t.g.store(t.g.battle(32), c.rules);
    // The timer is set on the attacker's shot only, and one waiting shot is enough to stop the
    // pair.
    t.g.store(o + kTimer1, c.timer1);
    t.pass();
    EXPECT_FLOAT_EQ(t.used(o) + t.used(m), 0.0f) << c.what;
    EXPECT_EQ((t.state(o) | t.state(m)) & (kEventBits | kEnded), 0u) << c.what;
  }
  Clash run;
  run.shot(run.a, 0.0f, 0);
  run.g.store(run.g.battle(32), 0x400);
  run.melee_set(false, 0x8000, 0);
  run.g.call(symbols::sym_ShotVsCounterSet, {run.a, run.d});
  run.g.call(symbols::sym_ShotVsGuardSet, {run.a, run.d});
  EXPECT_EQ(run.g.load(run.d + kFighterSet) & 0x1, 1u) << "the counter and guard tests stop too";
}

TEST(ShotClash, AShotAgainstTheDefendersCounterSet) {
  struct Case {
    const char* what;
    int32_t shot_strength, set_strength;
    u32 set_flags, shot_behaviour, shot_mode;
    float used;
    u32 event;
    bool ended, set_open, set_spent;
  };
  // The set needs property 0x8000 to meet shots at all. In the last three rows the set is the
  // stronger, so a clash would end the shot. That it stays untouched shows that the pair was
  // skipped.
  const Case cases[] = {
      {"the shot prevails: its cost and one hit, the set spent", 2, 0, 0x8000, 0, 0, 1.25f, 0, false, false, true},
      {"the set prevails: event 258", 0, 2, 0x8000, 0, 0, 0.0f, 258, true, true, false},
      {"both prevail: event 264, both sets reset", 0, 0, 0x8000, 0, 0, 0.0f, 264, true, false, true},
      {"a set that does not meet shots", 0, 2, 0, 0, 0, 0.0f, 0, false, true, false},
      {"a shot that ignores counter sets", 0, 2, 0x8000, 0x4000, 0, 0.0f, 0, false, true, false},
      {"a shot of the guard-testing class", 0, 2, 0x8000, 0, 0x400000, 0.0f, 0, false, true, false},
  };
  for (const Case& c : cases) {
    Clash t;
    const u32 s = t.shot(t.a, 0.3f, c.shot_strength);
    t.g.store(s + kShotBehaviour, c.shot_behaviour);
    t.g.store(s + kShotMode, t.g.load(s + kShotMode) | c.shot_mode);
    // Called to arm and place the shot, as the defender has no shots to meet. The touch comes
    // afterwards: z 0.3 against the set at 0.5, with a reach of 0.6.
    t.pass();
    t.melee_set(false, c.set_flags, c.set_strength);
    t.g.call(symbols::sym_ShotVsCounterSet, {t.a, t.d});
    EXPECT_FLOAT_EQ(t.used(s), c.used) << c.what;
    EXPECT_EQ(t.state(s) & kEventBits, c.event) << c.what;
    EXPECT_EQ((t.state(s) & kEnded) != 0, c.ended) << c.what;
    EXPECT_EQ((t.g.load(t.d + kFighterSet) & 0x1) != 0, c.set_open) << c.what;
    EXPECT_EQ((t.g.load(t.d + k540) & kSetSpent) != 0, c.set_spent) << c.what;
    if (c.event != 0) {
      EXPECT_EQ(t.g.load(s + kShotSetState) & 0x1, 0u) << c.what << ": the shot's set reset";
    }
  }
}

TEST(ShotClash, AGuardClassShotAgainstTheDefendersCapsules) {
  struct Case {
    const char* what;
    int32_t shot_strength, set_strength, per_target;
    u32 shot_mode;
    u32 event;
    bool set_open;
  };
  // What closes the set in these rows is its hits per target, not the winner: with 1 it is spent
  // even when it prevails, with 3 it stays open even when it loses. Mode 0x40000000 overrides
  // strength, so 3 against 0 still ends the shot with 258.
  const Case cases[] = {
      {"the shot prevails; a set of one hit a target is spent", 2, 0, 1, 0, 0, false},
      {"the shot prevails; a set of more hits marks the attacker", 2, 0, 3, 0, 0, true},
      {"the set prevails", 0, 2, 1, 0, 258, false},
      {"both prevail", 0, 0, 3, 0, 264, true},
      {"a shot that always loses to a set", 3, 0, 3, 0x40000000, 258, true},
  };
  for (const Case& c : cases) {
    Clash t;
    const u32 s = t.shot(t.a, 0.3f, c.shot_strength);
    // Mode 0x400000 is added in every row. It is the same bit that keeps a shot out of the
    // counter-set test.
    t.g.store(s + kShotMode, t.g.load(s + kShotMode) | 0x400000 | c.shot_mode);
    t.pass();
    t.melee_set(true, 0, c.set_strength);
    t.g.store(t.d + kFighterSet + 20, static_cast<u32>(c.per_target));
    t.g.call(symbols::sym_ShotVsGuardSet, {t.a, t.d});
    EXPECT_EQ(t.state(s) & kEventBits, c.event) << c.what;
    EXPECT_EQ((t.state(s) & kEnded) != 0, c.event != 0) << c.what;
    EXPECT_EQ((t.g.load(t.d + kFighterSet) & 0x1) != 0, c.set_open) << c.what;
    EXPECT_EQ((t.g.load(t.d + k540) & kSetSpent) != 0, !c.set_open) << c.what;
    EXPECT_FLOAT_EQ(t.used(s), 0.0f) << c.what << ": a guard clash costs no hits";
  }
  Clash apart;
  // At z -0.5 the shot is 1.0 from the set's centre. Its strength of 2 against 0 would prevail if
  // they touched, and the set would not be left untouched by default.
  const u32 s = apart.shot(apart.a, -0.5f, 2);
  apart.g.store(s + kShotMode, apart.g.load(s + kShotMode) | 0x400000);
  apart.pass();
  apart.melee_set(true, 0, 0);
  apart.g.call(symbols::sym_ShotVsGuardSet, {apart.a, apart.d});
  EXPECT_EQ(apart.g.load(apart.d + kFighterSet) & 0x1, 1u) << "no touch, the set untouched";
}

}  // namespace
}  // namespace battle_test
