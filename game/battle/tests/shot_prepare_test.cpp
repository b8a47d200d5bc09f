// The shots' frame preparation: the rules that hold a shot still, disarming and arming, the
// frame's event and bits cleared, timers counted down, a returning shot's arrival, and a
// fighter's shots prepared together.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// The scratch areas must not overlap: the parameter record takes 236 bytes from kScratch, a task
// record 448 (0x1C0) from 0x400, so a second task at 0x600 still ends at 0x7C0, below the target
// matrix at 0x800.
constexpr u32 kPreparedTask = BattleGuest::kScratch + 0x400, kPreparedTarget = BattleGuest::kScratch + 0x800;
// Shot offsets.
constexpr u32 kTimers = 992;
// kTaskTarget lies in the task record and holds the address of a matrix; kArmed is a bit of the
// shot's mode word.
constexpr u32 kTaskTarget = 348, kArmed = 0x4000000;

// Two fighters with empty shot lists and a zeroed parameter record. Cases build a new one each, so
// flags and counters set for one case can't leak into the next.
struct Prepared {
  BattleGuest g;
  u32 a, b;
  Prepared() {
    g.call(symbols::sym_shot_heap_start, {});
    a = g.add(0, 0);
    b = g.add(1, 1);
    for (u32 f : {a, b}) g.call(symbols::sym_shot_list_init, {f});
    for (u32 i = 0; i < 236; i += 4) g.store(kParams + i, 0);
    g.call(symbols::sym_ShotPoolInit, {});
  }
  // Makes a shot owned by fighter a and binds it to a task record. The record is zeroed before its
  // owner is written, and both links stand before ShotInitFromDef runs. A second shot needs a task
  // address of its own.
  u32 shot(u32 task = kPreparedTask) {
    const u32 s = g.call(symbols::sym_ShotCreate, {a, 0, 0, 0, 0, kParams});
    for (u32 i = 0; i < 448; i += 4) g.store(task + i, 0);
    g.store(task + kTaskOwner, a);
    g.store(s + kShotTask, task);
    g.call(symbols::sym_ShotInitFromDef, {s, task, kParams});
    return s;
  }
  // An address to store through, not the flags' value.
  u32 battle_flags() { return g.battle(0); }
  // Passes kPreparedTask whatever the shot, so it suits only a shot made with the default task.
  u32 held(u32 s) { return g.call(symbols::sym_ShotIsHeld, {kPreparedTask, s}); }
  void prepare(u32 s) { g.call(symbols::sym_ShotFramePrepare, {a, s}); }
};

// Each rule is paired with the bits that lift or redirect it. Behaviour 0x20000 ignores another
// fighter's hit-stop, and mode 0x100 looks at the owner's stop counter instead. Under rule
// 0x800000, mode 0x80 holds the shot only during its owner's hit-stop. Under rule 0x400, mode 0x40
// exempts it, but with 0x80000 added it is held while the owner's word at 532 has 0x2000000.
TEST(ShotIsHeld, TheRulesThatHoldAShotStill) {
  struct Case {
    const char* what;
    u32 mode, behaviour;
    int16_t pause;
    u32 owner_stop, owner_hit_stop, other_hit_stop, rules, owner_564, owner_532, expected;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"the pause word", 0, 0x20000, 1, 0, 0, 0, 0, 0, 0, 1},
      {"a hit-stop anywhere", 0, 0, 0, 0, 0, 3, 0, 0, 0, 1},
      {"a hit-stop, not held by it", 0, 0x20000, 0, 0, 0, 3, 0, 0, 0, 0},
      {"the owner stopped", 0x100, 0x20000, 0, 2, 0, 0, 0, 0, 0, 1},
      {"the owner free skips the hit-stop test", 0x100, 0, 0, 0, 0, 3, 0, 0, 0, 0},
      {"rule 0x800000", 0, 0, 0, 0, 0, 0, 0x800000, 0, 0, 1},
      {"rule 0x800000, the owner keeps its shots running", 0, 0, 0, 0, 0, 0, 0x800000, 0x1000000, 0, 0},
      {"rule 0x800000, the owner in hit-stop", 0x80, 0x20000, 0, 0, 2, 0, 0x800000, 0, 0, 1},
      {"rule 0x800000, the owner not in hit-stop", 0x80, 0x20000, 0, 0, 0, 0, 0x800000, 0, 0, 0},
      {"rule 0x400", 0, 0, 0, 0, 0, 0, 0x400, 0, 0, 1},
      {"rule 0x400, not held by it", 0x40, 0, 0, 0, 0, 0, 0x400, 0, 0, 0},
      {"rule 0x400 while the owner is held", 0x80040, 0, 0, 0, 0, 0, 0x400, 0, 0x2000000, 1},
      {"rule 0x400, the owner not held", 0x80040, 0, 0, 0, 0, 0, 0x400, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Prepared t;
    const u32 s = t.shot();
    t.g.store(s + kShotMode, c.mode);
    t.g.store(s + kShotBehaviour, c.behaviour);
    t.g.store(symbols::sym_GamePause, static_cast<uint16_t>(c.pause));
    t.g.store(t.a + kStopA, c.owner_stop);
    t.g.store(t.a + kHitStop, c.owner_hit_stop);
    // Goes on the fighter that doesn't own the shot, so a hold here shows that the test looks
    // beyond the owner.
    t.g.store(t.b + kHitStop, c.other_hit_stop);
    t.g.store(t.g.battle(kRoundFlags), c.rules);
    t.g.store(t.a + k564, c.owner_564);
    t.g.store(t.a + k532, c.owner_532);
    EXPECT_EQ(t.held(s), c.expected) << c.what;
  }
}

TEST(ShotFramePrepare, ClearsTheFramesBitsCountsTimersAndArms) {
  Prepared t;
  const u32 s = t.shot();
  constexpr u32 kKept = 0x10000 | 0x100000 | 0x1000000;
  t.g.store(s + kShotState, kKept | 0x10000000 | 0x80000 | 0x4000 | 0x2000 | 0x41);
  // Zeros among the running timers show that a spent one stays at 0 and doesn't wrap to
  // 0xFFFFFFFF.
  const u32 timers[] = {3, 0, 1, 7, 0};
  for (u32 i = 0; i < 5; ++i) t.g.store(s + kTimers + 4 * i, timers[i]);
  t.prepare(s);
  EXPECT_EQ(t.g.load(s + kShotState), kKept) << "event and frame bits cleared, others kept";
  const u32 after[] = {2, 0, 0, 6, 0};
  for (u32 i = 0; i < 5; ++i) EXPECT_EQ(t.g.load(s + kTimers + 4 * i), after[i]) << i;
  EXPECT_EQ(t.g.load(s + kShotMode) & kArmed, kArmed);
}

// Arming, clearing the event and counting timers are decided separately. An ended shot keeps its
// event yet its timer still steps, a touched one loses its event but isn't armed, and a paused or
// held one keeps both event and timer.
TEST(ShotFramePrepare, OnlyALiveShotIsArmed) {
  struct Case {
    const char* what;
    u32 state, set_state;
    int32_t pause;
    u32 rules;
    bool armed, cleared;
  };
  const Case cases[] = {{"live", 0x41, 0, 0, 0, true, true},
                        {"ended: its event stays", 0x80000041u, 0, 0, 0, false, false},
                        {"touched once", 0x40041, 0, 0, 0, false, true},
                        {"its set switched off", 0x41, 0x8, 0, 0, false, true},
                        {"paused", 0x41, 0, 3, 0, false, false},
                        {"held", 0x41, 0, 0, 0x400, false, false}};
  for (const Case& c : cases) {
    Prepared t;
    const u32 s = t.shot();
    // Set beforehand, so the unarmed cases prove that preparation takes the bit away, even from a
    // paused or held shot.
    t.g.store(s + kShotMode, kArmed);
    t.g.store(s + kShotState, c.state);
    t.g.store(s + kShotSetState, c.set_state);
    t.g.store(s + kShotPause, static_cast<u32>(c.pause));
    t.g.store(s + kTimers, 2);
    t.g.store(t.g.battle(kRoundFlags), c.rules);
    t.prepare(s);
    EXPECT_EQ((t.g.load(s + kShotMode) & kArmed) != 0, c.armed) << c.what;
    // 0x1FF covers the event bits; the 0x41 put in by each case either goes whole or stays whole.
    EXPECT_EQ(t.g.load(s + kShotState) & 0x1FF, c.cleared ? 0u : 0x41u) << c.what;
    const bool stepped = c.pause == 0 && c.rules == 0;
    EXPECT_EQ(t.g.load(s + kTimers), stepped ? 1u : 2u) << c.what;
  }
}

// Arrival needs kind 4, state bit 0x10000, class bit 0x10000000 clear and a gap under a limit
// between 0.29 and 0.31.
TEST(ShotFramePrepare, AReturningShotNearItsTargetArrives) {
  struct Case {
    const char* what;
    u32 kind, klass, state;
    float distance;
    bool arrives;
  };
  const Case cases[] = {{"near", 4, 0, 0x10000, 0.29f, true},       {"too far", 4, 0, 0x10000, 0.31f, false},
                        {"not returning", 4, 0, 0, 0.1f, false},     {"not turning back", 4, 0x10000000, 0x10000, 0.1f, false},
                        {"another kind", 1, 0, 0x10000, 0.1f, false}};
  for (const Case& c : cases) {
    Prepared t;
    const u32 s = t.shot();
    t.g.store(s + kShotKind, c.kind);
    t.g.store(s + kShotClass, c.klass);
    t.g.store(s + kShotState, c.state);
    t.g.store(kPreparedTask + kTaskTarget, kPreparedTarget);
    for (u32 i = 0; i < 16; ++i) t.g.storef(kPreparedTarget + 4 * i, 0.0f);
    // Byte 48 starts the matrix's translation, so the target stands at x = 2 and the near case
    // puts the shot at x = 2.29.
    t.g.storef(kPreparedTarget + 48, 2.0f);
    t.g.storef(s + kShotPosition, 2.0f + c.distance);
    t.prepare(s);
    // Arrival adds the ended bit, 0x10000000 and event 0x80 to the state: the near case goes from
    // 0x10000 to 0x90010080.
    EXPECT_EQ(t.g.load(s + kShotState), c.arrives ? c.state | 0x90000080u : c.state) << c.what;
  }
}

TEST(ChrShotsFramePrepare, ClearsTheFightersClashBitsAndPreparesEveryShot) {
  Prepared t;
  const u32 first = t.shot(kPreparedTask), second = t.shot(kPreparedTask + 0x200);
  // Only 0x18000000 is to be cleared; the low bit is there to show that the rest of the word
  // survives.
  t.g.store(t.a + k540, 0x18000001);
  t.g.call(symbols::sym_ChrShotsFramePrepare, {t.a});
  EXPECT_EQ(t.g.load(t.a + k540), 1u);
  EXPECT_EQ(t.g.load(first + kShotMode) & kArmed, kArmed);
  EXPECT_EQ(t.g.load(second + kShotMode) & kArmed, kArmed);
}

// The stop counter is put on fighter b while the shot is a's, so either fighter's counter holds
// back the preparation. The last step leaves that counter unreset and still takes the timer from 4
// to 3, because the battle flag and event kind override it.
TEST(BtlFrameStep, PreparesTheListedFightersShotsUnlessAStopCounterRuns) {
  Prepared t;
  const u32 s = t.shot();
  t.g.store(t.a + kAction, 1);
  t.g.call(symbols::sym_BtlFrameStep, {});
  EXPECT_EQ(t.g.load(s + kShotMode) & kArmed, kArmed);
  t.g.store(s + kTimers, 4);
  t.g.store(t.b + kStopA, 5);
  t.g.call(symbols::sym_BtlFrameStep, {});
  EXPECT_EQ(t.g.load(s + kTimers), 4u) << "not prepared while a stop counter runs";
  t.g.store(t.battle_flags(), 0x80000000u);
  t.g.store(symbols::sym_GameEventBlock + 4, 2);
  t.g.call(symbols::sym_BtlFrameStep, {});
  EXPECT_EQ(t.g.load(s + kTimers), 3u) << "a four-player battle's event of kind 2";
}

}  // namespace
}  // namespace battle_test
