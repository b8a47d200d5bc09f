// The shot task frame by frame: the states and notifications of every way a shot ends, the
// double-run update, lingering while still moving, battle ends, cancels, pauses and a failed
// first frame; the kill and stop messages.
#include <gtest/gtest.h>

#include <vector>

#include "shot_field.h"

namespace battle_test {
namespace {

// Runs shot tasks one frame at a time and compares task state, notice code and position with
// tables of expected frames. A Path gives the shot's life, its linger time and a function that
// disturbs the field before one chosen frame; later tests send messages or remove the effect link
// instead. An ended shot either is freed in that same frame or passes through state 239, 240 or
// 241 first.
constexpr int32_t kFreed = -2;
constexpr u32 kReacts = 0x1, kFailedSetup = 0x800000;
constexpr u32 kNotCancelled = 0x2000, kFightersDone = 0x4000000;

struct Frame {
  int32_t state;   // the task state after the frame, kFreed when shot and task are gone
  int32_t notice;  // the code written to the slot in the frame
  float z;         // the shot's position (z) after the frame, when not freed
};

// A path's last frame is its freed one, and before = 0 means the poke never runs because frames
// count from 1.
struct Path {
  const char* what;
  int32_t life, linger;
  u32 class_flags;
  std::vector<Frame> frames;
  // Before frame n (1-based), what the test does to the shot and the field.
  int32_t before;
  void (*poke)(ShotField& t, u32 shot);
};

void ended_on_stage(ShotField& t, u32 s) { t.g.store(s + kShotState, t.g.load(s + kShotState) | 0x10 | kEnded); }
void beaten(ShotField& t, u32 s) { t.g.store(s + kShotState, t.g.load(s + kShotState) | 0x2); }
void cancelled(ShotField& t, u32 s) { t.g.store(s + kShotState, t.g.load(s + kShotState) | kCancel); }
// Both words are set together: the battle's own flag and the other fighter's done bit. The shot is
// left untouched, so its end comes from the field alone.
void battle_ends(ShotField& t, u32) {
  t.g.store(t.g.battle(32), 0x400);
  t.g.store(t.d + k560, kFightersDone);
}
// The pause still has 5 to run, so the end comes from the owner's hit bit. Mode 1 reports 8 here,
// while mode 2 in the next function reports 7.
void paused_until_hit(ShotField& t, u32 s) {
  t.g.store(s + kShotPause, 5);
  t.g.store(s + kShotPauseMode, 1);
  t.g.store(t.a + k540, 0x200);
}
void paused_expiring(ShotField& t, u32 s) {
  t.g.store(s + kShotPause, 5);
  t.g.store(s + kShotPauseMode, 2);
  t.g.store(t.a + k540, 0x200);
}
void failed(ShotField& t, u32 s) { t.g.store(s + kShotState, t.g.load(s + kShotState) | kFailedSetup); }
void nothing(ShotField&, u32) {}

TEST(ShotTask, EveryPathFrameByFrame) {
  // The shot moves 2 per frame from z = 0. With life 3 the fourth frame is the one that ends it;
  // when it lingers, that frame updates twice, so z goes from 4 to 8 instead of 6, and then to 10.
  // Shots ended by the stage or a clash keep their z in state 239, while a cancelled one still
  // takes one more step.
  const Path paths[] = {
      {"life out, no linger: freed that frame", 3, 0, 0, {{1, 0, 0}, {1, 0, 2}, {1, 0, 4}, {kFreed, 7, 0}}, 0, nothing},
      {"life out with linger: still moving, then freed",
       3, 2, 0, {{1, 0, 0}, {1, 0, 2}, {1, 0, 4}, {240, 7, 8}, {240, 0, 10}, {kFreed, 0, 0}}, 0, nothing},
      {"a contact-reacting shot quiet, then ended by the stage",
       9, 0, kReacts, {{1, 0, 0}, {1, 1, 2}, {239, 5, 2}, {kFreed, 0, 0}}, 3, ended_on_stage},
      {"beaten in a clash", 9, 0, 0, {{1, 0, 0}, {239, 6, 0}, {kFreed, 0, 0}}, 2, beaten},
      {"cancelled: one more frame", 9, 0, 0, {{1, 0, 0}, {240, 9, 0}, {240, 0, 2}, {kFreed, 0, 0}}, 2, cancelled},
      {"the battle ends: cancelled, then freed at once", 9, 0, 0, {{1, 0, 0}, {240, 9, 0}, {kFreed, 0, 0}}, 2,
       battle_ends},
      {"paused, ends when the owner is hit", 9, 0, 0, {{1, 0, 0}, {kFreed, 8, 0}}, 2, paused_until_hit},
      {"paused, expires when the owner is hit", 9, 0, 0, {{1, 0, 0}, {kFreed, 7, 0}}, 2, paused_expiring},
      {"a failed set-up ends in its first frame", 9, 0, 0, {{kFreed, 7, 0}}, 1, failed},
  };
  for (const Path& p : paths) {
    ShotField t;
    t.life(p.life, p.linger);
    t.g.store(ShotField::kParams, p.class_flags);
    const u32 shot = t.make(0);
    ASSERT_NE(shot, 0u) << p.what;
    const u32 task = t.task(shot);
    ASSERT_NE(task, 0u) << p.what;
    for (size_t n = 0; n < p.frames.size(); ++n) {
      // The poke must come before the frame call, so that the change is seen in the frame whose
      // row describes it.
      if (static_cast<int32_t>(n + 1) == p.before) p.poke(t, shot);
      const Frame& f = p.frames[n];
      EXPECT_EQ(t.frame(task), f.notice) << p.what << ", frame " << n + 1;
      // Once freed, the shot and task words no longer belong to them, so only the notice and the
      // released id are checked before leaving the loop.
      if (f.state == kFreed) {
        EXPECT_TRUE(t.freed()) << p.what << ", frame " << n + 1;
        EXPECT_EQ(t.g.load(symbols::sym_GameShots + 4), 0xFFFFFFFFu) << p.what << ": the id is free again";
        break;
      }
      EXPECT_EQ(t.g.sload(task + kTaskState), f.state) << p.what << ", frame " << n + 1;
      EXPECT_FLOAT_EQ(t.pos(shot, 2), f.z) << p.what << ", frame " << n + 1;
      EXPECT_EQ(t.g.load(task + kTaskStateCopy), t.g.load(shot + kShotState)) << p.what << ": the state copied";
    }
  }
}

TEST(ShotTask, CancellingMarksTheShotAndABattleEndWhileLingeringFreesAtOnce) {
  ShotField t;
  t.life(9, 5);
  const u32 shot = t.make(0);
  const u32 task = t.task(shot);
  t.frame(task);
  cancelled(t, shot);
  EXPECT_EQ(t.frame(task), 9);
  EXPECT_EQ(t.g.load(shot + kShotBehaviour) & kNotCancelled, kNotCancelled);
  // Cancelling cuts the remaining life from 9 to 1, which gives the one extra frame seen in the
  // cancelled path above.
  EXPECT_EQ(t.g.sload(task + kTaskLife), 1);
  ShotField u;
  u.life(2, 5);
  const u32 s2 = u.make(0);
  const u32 w2 = u.task(s2);
  // Life 2 runs out in the third frame, and a linger of 5 leaves the shot well short of its normal
  // end, so the next frame can free it only because the battle ended.
  for (int i = 0; i < 3; ++i) u.frame(w2);
  ASSERT_EQ(u.g.sload(w2 + kTaskState), 240) << "lingering";
  battle_ends(u, s2);
  u.frame(w2);
  EXPECT_TRUE(u.freed());
  EXPECT_EQ(u.g.load(ShotField::kLinkWords + 4), 240u) << "the link learns of the battle's end";
}

TEST(ShotTask, WithoutAnEffectLinkOnlyAShotThatRunsUnlinkedLives) {
  // The two values differ only in the unlinked bit, so that bit alone decides whether the first
  // frame frees the shot.
  for (const u32 behaviour : {kNoBoundsEnd, kNoBoundsEnd | kRunsUnlinked}) {
    ShotField t;
    t.life(9, 0);
    t.g.store(ShotField::kParams + 8, behaviour);
    const u32 shot = t.make(0, false);
    t.frame(t.task(shot));
    EXPECT_EQ(t.freed(), behaviour == kNoBoundsEnd) << behaviour;
  }
}

TEST(ShotTask, StopAndKillMessagesFinishTheTaskForItsEndHandler) {
  struct Case {
    const char* what;
    u32 message, code;
    bool owner_named;
    int result;
  };
  // Message 0x1000 depends on the code stored in the system work area: 1001 matches any owner,
  // 1010 only the named one, and 7 is ignored with result 0.
  const Case cases[] = {{"stop", 1, 0, false, 1}, {"kill all", 0x1000, 1001, false, 1},
                        {"kill by owner", 0x1000, 1010, true, 1}, {"kill another owner", 0x1000, 1010, false, 0},
                        {"another kill code", 0x1000, 7, false, 0}};
  for (const Case& c : cases) {
    ShotField t;
    t.life(9, 0);
    const u32 shot = t.make(0);
    const u32 task = t.task(shot);
    t.frame(task);
    // The link has to carry the real owner's id, as the kill by owner is matched against the
    // fighter named at +0x370: a matches, d does not.
    t.g.store(ShotField::kLinkWords + 12, static_cast<u32>(t.g.call(symbols::sym_ChrOwnerId, {t.a})));
    t.g.store(symbols::sym_GameSysWork + 0x68, c.code);
    t.g.store(symbols::sym_GameSysWork + 0x370, c.owner_named ? t.a : t.d);
    // The slot is cleared after the first frame so that a 9 read below can only have been written
    // by the message.
    t.g.store(ShotField::kSlot, 0);
    EXPECT_EQ(static_cast<int>(t.g.call(symbols::sym_shot_task_send, {task, c.message})), c.result) << c.what;
    EXPECT_EQ(t.g.sload(task + kTaskState), c.result == 1 ? 241 : 1) << c.what;
    EXPECT_EQ(t.g.sload(ShotField::kSlot), c.result == 1 ? 9 : 0) << c.what;
    // An accepted message only moves the task to 241 and the shot is released in this next frame.
    // With life 9, a refused message leaves it running.
    t.frame(task);
    EXPECT_EQ(t.freed(), c.result == 1) << c.what << ": the end handler frees the shot";
  }
}

}  // namespace
}  // namespace battle_test
