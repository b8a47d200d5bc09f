// The shot task's checks: the end conditions tied to the owner and the stage with what
// expiring and ending at once leave, the pause cut short by the owner's state or counted
// down, and the notifications that only a link asking for them receives.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// All of these are guest addresses in the scratch area, spaced so that the task record's 448 bytes
// end before the slot word begins.
constexpr u32 kTask = BattleGuest::kScratch + 0x1000, kSlotWord = BattleGuest::kScratch + 0x1200,
              kLink = BattleGuest::kScratch + 0x1210, kShotMotion = BattleGuest::kScratch + 0x1220,
              kBoundPoints = BattleGuest::kScratch + 0x1240;
// Shot offsets.
constexpr u32 kEndState = 32, kBox = 48, kTimeLimit = 916, kEffectLink = 2836;
// Task record offsets.
constexpr u32 kLife = 16, kTaskShot = 344, kNotifySlot = 420;
constexpr u32 kSidePose = 92, kNoBounds = 0x40, kExpired = 0x10000;

// A shot, its task and its owner, pointing at each other as the checks expect. The life of 50, the
// pause of 4, the held state and the set start of 3 are markers: each is changed by some way of
// ending, so an untouched shot can be told from an ended one.
struct Checks {
  BattleGuest g;
  u32 owner;
  Checks() {
    owner = g.add(0, 0);
    for (u32 i = 0; i < 3668; i += 4) g.store(kShot + i, 0);
    for (u32 i = 0; i < 448; i += 4) g.store(kTask + i, 0);
    g.store(kShot + kShotOwner, owner);
    g.store(kShot + kShotTask, kTask);
    g.store(kShot + kEffectLink, kLink);
    // This bit in the linked word asks for notices. It is set by default so that the ending tests
    // can see what is sent to the slot.
    g.store(kLink, 0x400000);
    g.store(kTask + kTaskShot, kShot);
    g.store(kTask + kTaskOwner, owner);
    g.store(kTask + kNotifySlot, kSlotWord);
    g.store(kTask + kLife, 50);
    g.store(kTask + kTaskState, 1);
    g.store(kSlotWord, 0);
    g.store(kShot + kShotState, kLifeHeld);
    g.store(kShot + kShotPause, 4);
    g.store(kShot + kShotPauseMode, 0);
    g.storef(kShot + kShotSetStart, 3.0f);
  }
  int32_t check() { return static_cast<int32_t>(g.call(symbols::sym_ShotCheckCancel, {kShot})); }
  // Sets the stage box number 0, the one a cleared shot refers to. The low corner takes the first
  // 12 bytes of the scratch points and the high corner the next 12.
  void box(float low, float high) {
    for (u32 i = 0; i < 3; ++i) g.storef(kBoundPoints + 4 * i, low), g.storef(kBoundPoints + 12 + 4 * i, high);
    g.call(symbols::sym_StgSetBoundsMin, {0, kBoundPoints});
    g.call(symbols::sym_StgSetBoundsMax, {0, kBoundPoints + 12});
  }
};

TEST(ShotCheckCancel, EndConditionsTiedToTheOwner) {
  // `expected` is 0 for going on, 1 for expiring and 2 for ending at once. The two owner_532
  // columns go into the same word and are apart only to show which condition a row is about.
  struct Case {
    const char* what;
    u32 mode, action, owner_532, owner_540, task_owner_532, parent;
    float seconds;
    int32_t limit, expected;
  };
  // Half a second reaches a limit of 30 but not one of 31, so the limit counts frames at 60 a
  // second. The time counts only while the owner is still in the shot's action: the row in action
  // 6 goes on in spite of 9 seconds.
  const Case cases[] = {
      {"no condition", 0, 5, 0, 0, 0, 0, 0.0f, 0, 0},
      {"same action", 0x2, 5, 0, 0, 0, 0, 0.0f, 0, 0},
      {"action changed", 0x2, 6, 0, 0, 0, 0, 0.0f, 0, 1},
      {"action time reached", 0x4, 5, 0, 0, 0, 0, 0.5f, 30, 1},
      {"action time not yet", 0x4, 5, 0, 0, 0, 0, 0.5f, 31, 0},
      {"action time of another action", 0x4, 6, 0, 0, 0, 0, 9.0f, 1, 0},
      {"owner holds", 0x1, 5, 0, 0, 0x2000, 0, 0.0f, 0, 0},
      {"owner no longer holds", 0x1, 5, 0, 0, 0, 0, 0.0f, 0, 1},
      {"owner hit", 0x8, 5, 0x100000, 0, 0, 0, 0.0f, 0, 1},
      {"owner hit, a spawned shot", 0x8, 5, 0x100000, 0, 0, 1, 0.0f, 0, 0},
      {"owner not hit", 0x8, 5, 0x80000, 0x100, 0, 0, 0.0f, 0, 0},
      {"owner hit ends at once", 0x8000000, 5, 0, 0x200, 0, 0, 0.0f, 0, 2},
      {"both: expiring is tested first", 0x8000008, 5, 0x100000, 0, 0, 0, 0.0f, 0, 1},
      {"no ground below", 0x200000, 5, 0, 0, 0, 0, 0.0f, 0, 1},
  };
  for (const Case& c : cases) {
    Checks t;
    t.g.store(kShot + kShotMode, c.mode);
    // Keeps the stage box out of these rows, so that the mode bits alone decide.
    t.g.store(kShot + kShotBehaviour, kNoBounds);
    // The shot belongs to action 5, so a row with action 6 stands for an owner who has moved on.
    t.g.store(kShot + kShotAttackId, 5);
    t.g.store(kShot + kTimeLimit, static_cast<u32>(c.limit));
    // Any parent marks the shot as spawned, which spares it when the owner is hit. The address
    // lies inside the cleared shot record, so the parent reads as zeros.
    t.g.store(kShot + kShotParent, c.parent != 0 ? kShot + 0x800 : 0);
    t.g.store(t.owner + kAction, c.action);
    t.g.store(t.owner + k532, c.owner_532 | c.task_owner_532);
    t.g.store(t.owner + k540, c.owner_540);
    t.g.storef(kShotMotion + 8, c.seconds);
    t.g.store(t.owner + kSidePose, kShotMotion);
    EXPECT_EQ(t.check(), c.expected) << c.what;
    const bool expired = c.expected == 1;
    // Both ways of ending leave a life of 1 and not 0, and drop the pause, which would otherwise
    // still have 4 frames to run.
    EXPECT_EQ(t.g.load(kTask + kLife), c.expected != 0 ? 1u : 50u) << c.what;
    EXPECT_EQ(t.g.load(kShot + kShotPause), c.expected != 0 ? 0u : 4u) << c.what;
    EXPECT_EQ(t.g.load(kShot + kShotBehaviour), c.expected != 0 ? kNoBounds | kExpired : kNoBounds) << c.what;
    // Checked for expiring only, since ending at once leaves its own bit in the state, as the next
    // test shows.
    if (expired) EXPECT_EQ(t.g.load(kShot + kShotState), 0u) << c.what << ": the life hold goes";
    if (c.expected == 0) EXPECT_EQ(t.g.load(kShot + kShotState), kLifeHeld) << c.what;
  }
}

TEST(ShotCheckCancel, EndingAtOnceStopsTheEffectAndLingers) {
  Checks t;
  t.g.store(kShot + kShotMode, 0x8000000);
  t.g.store(kShot + kShotBehaviour, kNoBounds);
  t.g.store(t.owner + k540, 0x200);
  ASSERT_EQ(t.check(), 2);
  // The slot receives 9 and the task then forgets the slot, so no later notice can reach it
  // through this task.
  EXPECT_EQ(t.g.load(kSlotWord), 9u);
  EXPECT_EQ(t.g.load(kTask + kNotifySlot), 0u);
  EXPECT_EQ(t.g.load(kTask + kTaskState), 240u);
  EXPECT_EQ(t.g.load(kShot + kEndState), 0x400000u);
  EXPECT_EQ(t.g.load(kShot + kShotState) & kEnded, kEnded);
  EXPECT_EQ(t.g.real(kShot + kShotSetStart), -1.0f) << "the set is reset";
}

TEST(ShotCheckCancel, AShotLeavingItsStageBoxExpires) {
  Checks t;
  t.box(-5.0f, 5.0f);
  // Only x is moved; y and z stay at 0, inside the box. The same shot passes at 4 and expires at
  // 6.
  t.g.storef(kShot + kShotPosition, 4.0f);
  EXPECT_EQ(t.check(), 0);
  t.g.storef(kShot + kShotPosition, 6.0f);
  EXPECT_EQ(t.check(), 1);
  // A new set-up is needed because the first shot has already expired.
  Checks other;
  other.box(-5.0f, 5.0f);
  other.g.storef(kShot + kShotPosition, 1.0f);
  EXPECT_EQ(other.check(), 0);
  other.g.store(kShot + kBox, 1);
  EXPECT_EQ(other.check(), 1) << "the shot's own box (1, empty) decides";
}

TEST(ShotPauseTick, TheOwnersStateCutsThePauseShortOrItCountsDown) {
  struct Case {
    const char* what;
    u32 mode, owner_532, owner_540;
    int32_t result;
  };
  // Bit 0x1 of the pause mode ends the shot, bit 0x2 makes it expire. The row that counts down has
  // both bits but sets neighbouring owner bits, 0x80000 and 0x100, which must not count as being
  // hit.
  const Case cases[] = {{"ends with the owner hit", 0x1, 0x100000, 0, 1}, {"ends with the owner held", 0x1, 0x2000000, 0, 1},
                        {"expires with the owner hit", 0x2, 0, 0x200, 1}, {"counts down", 0x3, 0x80000, 0x100, 0},
                        {"no mode counts down", 0, 0x100000, 0x200, 0}};
  for (const Case& c : cases) {
    Checks t;
    t.g.store(kShot + kShotPauseMode, c.mode);
    // Two mode bits are set so that expiring can be seen to remove 0x8 and leave 0x1.
    t.g.store(kShot + kShotMode, 0x8 | 0x1);
    t.g.store(kShot + kShotDefinition, 0x09000000);
    t.g.store(t.owner + k532, c.owner_532);
    t.g.store(t.owner + k540, c.owner_540);
    EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_ShotPauseTick, {kShot})), c.result) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(t.g.load(kShot + kShotPause), 3u) << c.what;
      // The mode survives every frame but the last, so the owner's state is still looked at on the
      // next one.
      EXPECT_EQ(t.g.load(kShot + kShotPauseMode), c.mode) << c.what;
    } else if ((c.mode & 1) != 0) {
      // Ending from a pause sends 8 and leaves task state 239, where ending at once from the
      // cancel check gives 9 and 240.
      EXPECT_EQ(t.g.load(kSlotWord), 8u) << c.what;
      EXPECT_EQ(t.g.load(kTask + kNotifySlot), 0u) << c.what;
      EXPECT_EQ(t.g.load(kTask + kTaskState), 239u) << c.what;
      EXPECT_EQ(t.g.load(kShot + kShotDefinition), 0u) << c.what;
      EXPECT_EQ(t.g.load(kShot + kShotPause), 0u) << c.what;
      EXPECT_EQ(t.g.real(kShot + kShotSetStart), -1.0f) << c.what;
    } else {
      EXPECT_EQ(t.g.load(kTask + kLife), 1u) << c.what;
      EXPECT_EQ(t.g.load(kShot + kShotMode), 0x1u) << c.what << ": bit 0x8 goes";
      EXPECT_EQ(t.g.load(kShot + kShotState), 0u) << c.what;
      EXPECT_EQ(t.g.load(kShot + kShotBehaviour), kExpired) << c.what;
      // An expiring shot keeps its running task state and finishes through its life of 1, not by
      // being stopped here.
      EXPECT_EQ(t.g.load(kTask + kTaskState), 1u) << c.what;
    }
  }
  Checks last;
  // One frame left and an owner who is not hit: the pause runs out, and the result is still 0
  // because the shot itself goes on.
  last.g.store(kShot + kShotPause, 1);
  last.g.store(kShot + kShotPauseMode, 0x3);
  EXPECT_EQ(last.g.call(symbols::sym_ShotPauseTick, {kShot}), 0u);
  EXPECT_EQ(last.g.load(kShot + kShotPause), 0u);
  EXPECT_EQ(last.g.load(kShot + kShotPauseMode), 0u) << "the mode goes with the last frame";
}

TEST(ShotNotify, OnlyALinkAskingForNoticesReceivesThem) {
  struct Case {
    const char* what;
    u32 link_word, link, slot;
    u32 expected;
  };
  const Case cases[] = {{"asked", 0x400000, kLink, kSlotWord, 6}, {"not asked", 0x200000, kLink, kSlotWord, 0},
                        {"no link", 0x400000, 0, kSlotWord, 0}, {"no slot", 0x400000, kLink, 0, 0}};
  for (const Case& c : cases) {
    Checks t;
    t.g.store(kLink, c.link_word);
    // Each row replaces what the constructor set. A notice needs all three parts, the bit in the
    // linked word, the link and the slot, and every row after the first takes one away.
    t.g.store(kShot + kEffectLink, c.link);
    t.g.store(kTask + kNotifySlot, c.slot);
    t.g.call(symbols::sym_ShotNotify, {kTask, 6});
    EXPECT_EQ(t.g.load(kSlotWord), c.expected) << c.what;
  }
}

TEST(ShotStartEffect, PublishesTheTypesWordsAndSignalsTheOwner) {
  // Offsets into the system work area. The marker differs from every expected value, 0 included,
  // so a word left alone stands out from one cleared.
  constexpr u32 kNotify = 0x374, kFrame = 0x378, kMatrix = 0x37C, kStart = 0x380, kLength = 0x384, kModelSlot = 0x398,
                kShotWord = 0x39C, kMsgOwner = 0x370, kKillTarget = 0x64, kKillCode = 0x68, kUnset = 0xEEEEEEEE;
  // What gets published is the address of these task fields, not their contents, so a reader sees
  // later updates of the shot.
  constexpr u32 kMain = kTask + 32, kStartMatrix = kTask + 160, kStartPoint = kTask + 224, kLengthAt = kTask + 236;
  struct Case {
    int32_t type;
    u32 mode;
    u32 frame, matrix, start, length;
  };
  // Types -1 and 4 lie just outside the known range of 0 to 3 and must publish nothing.
  const Case cases[] = {{0, 0, kMain, kUnset, kUnset, kUnset},
                        {1, 0, kStartPoint, kMain, kStartMatrix, kLengthAt},
                        {2, 0x10, kMain, kUnset, kUnset, kLengthAt},
                        {3, 0, kMain, kUnset, kStartMatrix, kUnset},
                        {-1, 0, kUnset, kUnset, kUnset, kUnset},
                        {4, 0, kUnset, kUnset, kUnset, kUnset}};
  for (const Case& c : cases) {
    Checks t;
    const u32 sys = symbols::sym_GameSysWork;
    for (u32 w : {kNotify, kFrame, kMatrix, kStart, kLength, kModelSlot, kShotWord, kMsgOwner, kKillTarget, kKillCode})
      t.g.store(sys + w, kUnset);
    t.g.store(kShot + kShotMode, c.mode);
    // The result is 1 even for the types that publish nothing, so a caller cannot tell the two
    // apart by it.
    EXPECT_EQ(t.g.call(symbols::sym_ShotStartEffect, {t.owner, kShot, kTask, static_cast<u32>(c.type), 77}), 1u);
    const bool published = c.type >= 0 && c.type < 4;
    EXPECT_EQ(t.g.load(sys + kNotify), published ? kTask + kNotifySlot : kUnset) << c.type;
    EXPECT_EQ(t.g.load(sys + kFrame), c.frame) << c.type;
    EXPECT_EQ(t.g.load(sys + kMatrix), c.matrix) << c.type;
    EXPECT_EQ(t.g.load(sys + kStart), c.start) << c.type;
    EXPECT_EQ(t.g.load(sys + kLength), c.length) << c.type;
    EXPECT_EQ(t.g.load(sys + kModelSlot), published ? kShot + 64 : kUnset) << c.type;
    EXPECT_EQ(t.g.load(sys + kShotWord), published ? kShot : kUnset) << c.type;
    EXPECT_EQ(t.g.load(sys + kMsgOwner), published ? t.owner : kUnset) << c.type << ": the owner's signal";
    // With mode bit 0x10, set in the type 2 row, the target is 0 instead of the owner's id.
    const u32 id = c.mode != 0 ? 0 : t.g.call(symbols::sym_ChrOwnerId, {t.owner});
    EXPECT_EQ(t.g.load(sys + kKillTarget), published ? id : kUnset) << c.type;
    EXPECT_EQ(t.g.load(sys + kKillCode), published ? 77u : kUnset) << c.type;
  }
}

}  // namespace
}  // namespace battle_test
