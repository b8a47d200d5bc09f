// The emitter trail on the recompiled code: its drop walk along the B-spline of its point,
// its two life steps a frame, its delay, end conditions, kill list and blocks.
#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Runs the emitter trail in guest memory and checks its walk, its life and the ways it ends. Each
// test creates trails on one shared matrix, may attach kill codes, end conditions or choices, and
// then runs all tasks once per frame. The walk is compared with a small host model fed the same
// positions; the other tests read state words, broadcast answers and the counts of free slots and
// blocks.
constexpr u32 kPoolEmitTrail = 13;
// EftEmitTrail words.
constexpr u32 kEmitState = 4, kLastDrop = 52, kToNext = 72, kEmitLife = 80, kKillList = 104, kChoiceList = 112;
// With kNeverDrop set the walk still advances its last position and remaining distance, which is
// what lets these tests follow it through those two words.
constexpr u32 kNeverDrop = 0x200000, kDropEachFrame = 0x400000;

class EmitTrailTest : public EffectObjectsTest {
 protected:
  // A trail on a unit matrix at x = 0: sub-steps 2, spacing 1, the choice {0, 0, 0, 0}.
  u32 create(u32 flags, i32 delay, i32 life) {
    // Elements 0, 5, 10 and 15 are the diagonal. Every create resets this shared matrix, so
    // move_to() has to come after it.
    for (u32 i = 0; i < 16; ++i) poke(matrix_ + 4 * i, fbits(i % 5 == 0 ? 1.0f : 0.0f));
    const u32 params = block({flags, matrix_, 0, 0, 0, 2, fbits(1.0f), static_cast<u32>(delay), static_cast<u32>(life),
                              0, 0, 0, 0});
    return call(symbols::sym_EftEmitTrailCreate, {params});
  }
  void move_to(float x) { poke(matrix_ + 48, fbits(x)); }
  u32 add_code(u32 trail, i32 code) {
    return call(symbols::sym_EftEmitTrailAddKillCode, {trail, owner_, static_cast<u32>(code)});
  }

  u32 matrix_ = GuestCall::kInput + 4096;
};

// The walk by its rules along x: drops every spacing from the last one, the rest carried on.
struct HostWalk {
  // last is where the walk has got to, and to_next is the distance still to go before a drop. Both
  // are signed along x, so the model holds only for a path that never turns back.
  float previous = 0, current = 0, last = 0, to_next = 1.0f;
  void walk(float q) {
    float left = q - last;
    // With to_next 0.0625 at 0.9375, a walk to 1.8 passes a drop at 1.0, leaves 0.8 and ends with
    // to_next 0.2. A distance exactly equal to to_next does not drop yet; to_next becomes 0 and
    // the next movement drops.
    while (left > to_next) {
      last += to_next;
      left -= to_next;
      to_next = 1.0f;
    }
    to_next -= left;
    last = q;
  }
  void frame(float next, bool each_frame) {
    for (int k = 1; k <= 2; ++k) {
      const float d = static_cast<float>(k) / 2.0f, rest = 1.0f - d;
      // Quadratic B-spline weights, which add up to 1: 0.125, 0.75, 0.125 at the half step and 0,
      // 0.5, 0.5 at the full one. The path therefore ends each frame midway between the current
      // and next positions, behind the point itself.
      walk(previous * (rest * rest / 2.0f) + current * (0.5f + rest * d) + next * (d * d / 2.0f));
    }
    if (each_frame) {
      // A remaining distance of 0 forces a drop at the walk's present position as soon as there is
      // any movement, and the spacing starts again from there.
      to_next = 0.0f;
      walk(next);
    }
    previous = current, current = next;
  }
};

TEST_F(EmitTrailTest, ItWalksItsPathInSpacingStepsAndCarriesTheRestOver) {
  for (const u32 flags : {kNeverDrop, kNeverDrop | kDropEachFrame}) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 t = create(flags, 0, 0);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(word(t + kEmitState), 1u);
    HostWalk host;
    const float path[] = {0.4f, 0.7f, 2.9f, 3.0f, 3.05f, 6.5f};
    for (float x : path) {
      move_to(x);
      call(symbols::sym_TaskRunAll, {});
      host.frame(x, (flags & kDropEachFrame) != 0);
      EXPECT_NEAR(real(t + kLastDrop), host.last, 1e-5) << flags << " at " << x;
      EXPECT_NEAR(real(t + kToNext), host.to_next, 1e-5) << flags << " at " << x;
    }
    EXPECT_TRUE(live(t)) << "a life of 0 never counts down";
  }
}

TEST_F(EmitTrailTest, ItsLifeTakesTwoStepsAFrameAndADelayEndsIt) {
  const u32 t = create(kNeverDrop, 0, 3);
  call(symbols::sym_TaskRunAll, {});
  // Fits a life kept in 256ths: 3 * 256 = 768, less two steps of 256, leaves 256. The second frame
  // needs 512, so it runs out there.
  EXPECT_EQ(word(t + kEmitLife), 256u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(t + kEmitState), 241u) << "3 frames of life are gone in the second frame";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(t));
  const u32 waiting = create(kNeverDrop, 2, 10);
  EXPECT_EQ(word(waiting + kEmitState), 0u);
  move_to(5.0f);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(real(waiting + kLastDrop), 5.0f) << "a waiting trail follows its point";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(waiting + kEmitState), 241u) << "its delay out, it ends";
}

TEST_F(EmitTrailTest, AKillListSwallowsItsCodesAndOnlyItsEndCodeEndsIt) {
  struct Row {
    const char* what;
    bool listed;
    i32 id, code;
    u32 answer;
    bool lives;
  };
  // A kill list replaces the default answer to kill-all. It keeps four codes, so of the five added
  // the last, 3, is lost. A swallowed code counts as handled yet leaves the trail alive.
  const Row rows[] = {
      {"no list: kill-all", false, 0, 1001, 1, false},
      {"no list: the end code is not its", false, 120, 1120, 0, true},
      {"listed: kill-all unlisted", true, 0, 1001, 0, true},
      {"listed: another code swallowed", true, 120, 55, 1, true},
      {"listed: the end code", true, 120, 1120, 1, false},
      {"listed: the end code for another owner", true, 121, 1120, 0, true},
      {"listed: a fifth code was not kept", true, 120, 3, 0, true},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 t = create(kNeverDrop, 0, 0);
    if (r.listed) {
      for (i32 code : {1120, 55, 1, 2, 3}) add_code(t, code);
      EXPECT_EQ(word(word(t + kKillList) + 4), 120u) << "the kill id is the owner's";
    }
    EXPECT_EQ(kill(r.id, r.code), r.answer) << r.what;
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(live(t), r.lives) << r.what;
  }
}

TEST_F(EmitTrailTest, ArmedConditionsEndItWhenTheyFail) {
  struct Row {
    const char* what;
    u32 armed[3];
    u32 action, action_flags, status3;
    bool lives;
  };
  const Row rows[] = {
      {"the action held", {1, 0, 0}, 5, 0, 0, true},
      {"the action changed", {1, 0, 0}, 6, 0, 0, false},
      {"not armed: the action changed", {0, 0, 0}, 6, 0, 0, true},
      {"in action", {0, 1, 0}, 5, 0x2000, 0, true},
      {"out of action", {0, 1, 0}, 5, 0, 0, false},
      {"status word 3 lacks 0x200", {0, 0, 1}, 5, 0, 0, false},
      {"status word 3 has 0x200", {0, 0, 1}, 5, 0, 0x200, true},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 t = create(kNeverDrop, 0, 0);
    // The first word is the action to hold, and the second packs the three arm flags into its low
    // bytes, one byte each.
    const u32 record = block({5, static_cast<u32>(r.armed[0] | r.armed[1] << 8 | r.armed[2] << 16)}, 1024);
    call(symbols::sym_EftEmitTrailSetConditions, {t, owner_, record});
    poke(owner_ + kOwnerAction, r.action);
    poke(owner_ + kOwnerStatus + 4, r.action_flags);
    poke(owner_ + kOwnerStatus + 12, r.status3);
    // The owner's words are set after the conditions are attached and are judged in this frame. A
    // failed condition releases the trail within it, whereas a life that runs out takes one frame
    // more.
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(live(t), r.lives) << r.what;
  }
}

TEST_F(EmitTrailTest, ChoicesStopAtEightAndEveryBlockAndRecordComesBack) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  const u32 choice = block({1, 2, 3, 4}, 1024);
  std::vector<u32> trails;
  for (int i = 0; i < 9; ++i) trails.push_back(create(kNeverDrop, 0, 0));
  for (u32 t : trails) ASSERT_NE(t, 0u);
  EXPECT_EQ(create(kNeverDrop, 0, 0), 0u) << "a tenth trail";
  for (int i = 0; i < 9; ++i) call(symbols::sym_EftEmitTrailAddChoice, {trails[0], choice});
  EXPECT_EQ(word(word(trails[0] + kChoiceList) + 4), 8u) << "a ninth choice is ignored";
  // Twelve blocks: a choice list, eight kill lists and three condition blocks.
  for (u32 i = 1; i <= 8; ++i) add_code(trails[i], 50 + static_cast<i32>(i));
  EXPECT_EQ(call(symbols::sym_eft_objects_trail_blocks_free, {}), 3u);
  // Offset 1040 lies just past the 16 bytes of the choice at 1024, which is used again below and
  // must stay intact.
  const u32 record = block({5, 0}, 1040);
  for (u32 i = 0; i < 3; ++i) call(symbols::sym_EftEmitTrailSetConditions, {trails[i], owner_, record});
  // Trail 2 has a kill list and conditions but no choice list, so this call needs a new block when
  // none is free.
  call(symbols::sym_EftEmitTrailAddChoice, {trails[2], choice});
  EXPECT_EQ(word(trails[2] + kChoiceList), 0u) << "no block left: nothing added";
  EXPECT_EQ(call(symbols::sym_eft_objects_trail_blocks_free, {}), 0u);
  call(symbols::sym_TaskBroadcast, {1});  // the end message
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolEmitTrail}), 9u);
  EXPECT_EQ(call(symbols::sym_eft_objects_trail_blocks_free, {}), 12u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
