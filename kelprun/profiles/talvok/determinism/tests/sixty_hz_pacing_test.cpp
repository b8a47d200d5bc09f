// 60 Hz pacing: the switches, the start conversion, the hooks around the motion set-up and the
// script initialisation, the per-frame correction and limiter, the parity queries.
#include <sstream>

#include "sixty_hz_fixture.h"
#include "support/scoped_environment.h"

namespace talvok::test {
namespace {

// These tests run no game code: they place words in guest memory, call the determinism hooks by
// hand and check what the hooks leave behind. For a hooked routine the order is the before-call
// hook, then the test's own writes in place of the routine's, then the after-call hook, which
// compares the words with those recorded earlier. The frame hook performs the one-time conversion
// at the start, the delayed corrections and the limiter write. All of them share the process-wide
// determinism state, which the fixture resets around each test, while virtual time against the
// start time decides whether they act.
constexpr u32 kMotion = TALVOK_GUEST_MOTION_SETUP;
constexpr u32 kSeqInit = TALVOK_GUEST_SEQ_INIT;
constexpr u32 kContext = 0x09100000, kThreads = 0x09100100;
constexpr u32 kLimiter = TALVOK_GUEST_PACING_MODE;

class SixtyHzPacing : public SixtyHzTest {
 protected:
  // Passes the argument in a0 and announces the call only. The routine's effects are written by
  // the test before it calls determinism_after_call.
  void call(u32 pc, u32 a0) {
    ctx.gpr(C::kA0) = a0;
    determinism_before_call(rt, ctx, pc);
  }
  // The wait rate is reached in two steps, as the hooks must do it: the context's word +12 points
  // at the thread block, whose word +44 holds the rate.
  void put_context(u32 context, u32 threads, u32 rate) {
    rt.memory.store32(context + 12, threads);
    rt.memory.store32(threads + 44, rate);
  }
  // The motion words +1336 ... +1400 and the acceleration +1352.
  void put_motion(float v, float vertical, float accel) {
    // Five speeds share one value because they follow one rule. The vertical speed and the
    // acceleration are set apart, since each has its own.
    for (const u32 word : {1336u, 1340u, 1344u, 1356u, 1400u}) set_f32(kFighter + word, v);
    set_f32(kFighter + 1348, vertical);
    set_f32(kFighter + 1352, accel);
  }
};

TEST_F(SixtyHzPacing, TheSwitchTurnsTheModeOffOnlyForExactlyZero) {
  // Only the exact text 0 turns the mode off; "00", an empty value and an unset variable all leave
  // it on.
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"0", false}, {"00", true}, {"no", true}, {"", true}, {nullptr, true}, {"1", true}};
  for (const Case& c : cases) {
    test_support::ScopedEnvironment env;
    env.set("TALVOK_60HZ", c.value);
    testing::internal::CaptureStdout();
    determinism_setup({});
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(state().sixty_hz, c.on) << (c.value ? c.value : "unset");
    EXPECT_EQ(kelprun::g_dispatch.probe != nullptr, c.on) << "the probe is installed with the mode";
    // A prefix is compared, so set-up may print further lines after these.
    EXPECT_EQ(log.starts_with(c.on ? "[determinism] 60 Hz pacing: the limiter's mode word is set to 3 every frame "
                                     "(one vblank a frame)\n[determinism] 60 Hz rescaling: 0 of 0 rules bound\n"
                                   : "[determinism] 30 Hz (TALVOK_60HZ=0): the game's own pacing\n"),
              true)
        << log;
    // Removes the probe, so that the next case sees only what its own set-up installed.
    kelprun::reset_dispatch_state();
  }
}

TEST_F(SixtyHzPacing, NothingChangesBeforeTheStartTimeAndTheFirstFrameAfterItConverts) {
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_60HZ_AT", "5000");
  testing::internal::CaptureStdout();
  determinism_setup({});
  testing::internal::GetCapturedStdout();
  // The variable is in milliseconds and the state in microseconds: 5000 becomes 5000000.
  EXPECT_EQ(state().start_us, 5000000u);
  put_context(kContext, kThreads, 0x100);
  put_context(kContext + 0x200, kThreads + 0x200, 0x80);  // already at half rate: left alone
  put_fighter(0, kFighter);
  put_motion(4.0f, 8.0f, 2.0f);
  rt.memory.store32(kLimiter, 1);

  // One microsecond before the start, so everything up to the next time change must leave the
  // game's words alone.
  set_time_us(4999999);
  // Contexts initialised while waiting are still remembered, because the conversion at the start
  // has to find their rates later.
  for (const u32 context : {kContext, kContext + 0x200}) {
    call(kSeqInit, context);
    determinism_after_call(rt, kSeqInit);
  }
  call(kMotion, kFighter);  // waiting: the motion set-up is not recorded
  EXPECT_EQ(state().live.pending_calls.size(), 0u);
  EXPECT_FALSE(sixty_hz_active());
  determinism_frame(rt, ctx);
  EXPECT_EQ(rt.memory.load32(kThreads + 44), 0x100u);
  EXPECT_EQ(rt.memory.load32(kLimiter), 1u);
  EXPECT_EQ(state().live.script_contexts, (std::vector<u32>{kContext, kContext + 0x200}));

  set_time_us(5000000);
  set_frame(77);
  EXPECT_TRUE(sixty_hz_active());
  // The frame count is still 0, an even number, so the false answer comes from the conversion not
  // having run.
  EXPECT_FALSE(sixty_hz_even_frame()) << "not started yet";
  testing::internal::CaptureStdout();
  determinism_frame(rt, ctx);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[determinism] 60 Hz from frame 77 (5000 ms): 1 script wait rates set to 0x80\n");
  EXPECT_EQ(rt.memory.load32(kThreads + 44), 0x80u);
  EXPECT_EQ(rt.memory.load32(kThreads + 0x200 + 44), 0x80u);
  EXPECT_EQ(f32(kFighter + 1336), 2.0f);
  EXPECT_EQ(f32(kFighter + 1400), 2.0f);
  // Twice as many frames need half the speed per frame but a quarter of the acceleration, which
  // acts per frame twice over: 2 becomes 0.5.
  EXPECT_EQ(f32(kFighter + 1352), 0.5f);
  // 8 becomes 3.75. For a step that subtracts the acceleration before moving, the distance is
  // kept: 8 and 2 move 6 in one frame, 3.75 and 0.5 move 3.25 + 2.75 = 6 in two.
  EXPECT_EQ(f32(kFighter + 1348), 4.0f - 0.5f * 0.5f) << "halved, then less half the new acceleration";
  EXPECT_EQ(rt.memory.load32(kLimiter), 3u);
  EXPECT_EQ(state().limiter_writes, 1u);
  EXPECT_EQ(state().stores_rescaled, 0u) << "the conversion's writes are not counted";
  EXPECT_EQ(state().live.sixty_frame, 1u) << "the conversion's frame is counted";
  EXPECT_EQ(state().live.last_accel[0], 0.5f);

  // Started: a frame counts, and the conversion does not run again.
  determinism_frame(rt, ctx);
  // A second conversion would have made this 1.
  EXPECT_EQ(f32(kFighter + 1336), 2.0f);
  EXPECT_EQ(state().live.sixty_frame, 2u);
  EXPECT_TRUE(sixty_hz_even_frame());
  EXPECT_EQ(state().limiter_writes, 1u) << "the word is already 3";
}

TEST_F(SixtyHzPacing, AfterTheMotionSetUpChangedWordsAreRescaledAndKeptOnesAreNot) {
  sixty_hz_on();
  put_fighter(1, kFighter);
  struct Case {
    const char* name;
    float before_v, before_vertical, before_accel;
    float after_v, after_vertical, after_accel;  // what the game's routine left
    float v, vertical, accel;                    // after the rescale
    // The vertical speed is counted even when its value stays the same, so an unchanged fighter
    // counts 1 and a fully changed one counts 5 speeds + vertical + acceleration = 7.
    u64 counted;
  } cases[] = {
      // Everything changed: speeds halved, acceleration quartered, the vertical speed halved less
      // half the new acceleration.
      {"all changed", 1, 1, 1, 6, 10, 8, 3, 10 * 0.5f - 2 * 0.5f, 2, 7},
      // Nothing changed: the vertical speed less half the acceleration's change (none).
      {"all kept", 6, 10, 8, 6, 10, 8, 6, 10, 8, 1},
      // Only the acceleration changed: the kept vertical speed takes half its change.
      {"acceleration only", 6, 10, 1, 6, 10, 8, 6, 10 - (2 - 1) * 0.5f, 2, 2},
  };
  for (const Case& c : cases) {
    // The cases share one state, so the count restarts for each.
    state().stores_rescaled = 0;
    put_motion(c.before_v, c.before_vertical, c.before_accel);
    call(kMotion, kFighter);
    // Stands in for the game's routine. This must come between the two hooks, because a word is
    // rescaled only if it differs from the one recorded before the call.
    put_motion(c.after_v, c.after_vertical, c.after_accel);
    determinism_after_call(rt, kMotion);
    for (const u32 word : {1336u, 1340u, 1344u, 1356u, 1400u}) EXPECT_EQ(f32(kFighter + word), c.v) << c.name << word;
    EXPECT_EQ(f32(kFighter + 1348), c.vertical) << c.name;
    EXPECT_EQ(f32(kFighter + 1352), c.accel) << c.name;
    EXPECT_EQ(state().stores_rescaled, c.counted) << c.name;
    // Index 1 is the slot the fighter was put in; the next correction works from this remembered
    // acceleration.
    EXPECT_EQ(state().live.last_accel[1], c.accel) << c.name;
    EXPECT_TRUE(state().live.pending_calls.empty()) << c.name;
  }
}

TEST_F(SixtyHzPacing, WordsCompareByTheirBitsNotTheirValues) {
  sixty_hz_on();
  put_fighter(0, kFighter);
  put_motion(0.0f, 0.0f, 0.0f);
  call(kMotion, kFighter);
  set_f32(kFighter + 1336, -0.0f);  // equal as a value, not as a word
  determinism_after_call(rt, kMotion);
  EXPECT_EQ(rt.memory.load32(kFighter + 1336), bits(-0.0f * 0.5f));
  // Halving -0.0 gives -0.0 again, so the word alone cannot show that it was rescaled. The count
  // can: a comparison by value would have given 1.
  EXPECT_EQ(state().stores_rescaled, 2u) << "the changed word and the vertical speed";
}

TEST_F(SixtyHzPacing, NestedCallsPairLastInFirstOutAndAStrayEndChangesNothing) {
  sixty_hz_on();
  put_fighter(0, kFighter);
  put_context(kContext, kThreads, 0x100);
  put_motion(2.0f, 0.0f, 0.0f);
  call(kMotion, kFighter);
  call(kSeqInit, kContext);
  determinism_after_call(rt, kMotion);  // not the innermost call: nothing
  EXPECT_EQ(state().live.pending_calls.size(), 2u);
  EXPECT_EQ(f32(kFighter + 1336), 2.0f);
  determinism_after_call(rt, kSeqInit);
  EXPECT_EQ(rt.memory.load32(kThreads + 44), 0x80u) << "an initialisation while active halves the rate";
  EXPECT_EQ(state().live.pending_calls.size(), 1u);
  // Differs from the 2.0 recorded by the outer call, so that call's end halves it to 3.0. The
  // nested call in between must not have disturbed the record.
  set_f32(kFighter + 1336, 6.0f);
  determinism_after_call(rt, kMotion);
  EXPECT_EQ(f32(kFighter + 1336), 3.0f);
  EXPECT_TRUE(state().live.pending_calls.empty());
  determinism_after_call(rt, kMotion);  // stray: the list is empty
  EXPECT_EQ(f32(kFighter + 1336), 3.0f);
}

TEST_F(SixtyHzPacing, AMotionSetUpOfAnObjectInNoSlotOrOutsideMemoryTouchesNothing) {
  sixty_hz_on();
  put_motion(2.0f, 2.0f, 2.0f);
  call(kMotion, kFighter);  // no slot holds it
  set_f32(kFighter + 1336, 6.0f);
  determinism_after_call(rt, kMotion);
  // With the object in a slot this would have been halved to 3.0.
  EXPECT_EQ(f32(kFighter + 1336), 6.0f);
  call(kMotion, 0x0A000000 - 16);  // its 8192 bytes run past memory: zeros recorded
  EXPECT_EQ(state().live.pending_calls.back().words, (std::array<u32, 7>{}));
  determinism_after_call(rt, kMotion);
  // Covers both calls; even an unchanged fighter in a slot would have counted 1.
  EXPECT_EQ(state().stores_rescaled, 0u);
}

TEST_F(SixtyHzPacing, APendingCorrectionWaitsItsCountdownThenCorrectsTheVerticalSpeed) {
  sixty_hz_on();
  // Without this the first frame would run the start conversion and halve the speed under test.
  state().live.started = true;
  put_fighter(2, kFighter);
  set_f32(kFighter + 1348, 10.0f);
  set_f32(kFighter + 1352, 3.0f);
  state().live.pending_accel[2] = {true, 1, 2.0f, 1.0f};
  determinism_frame(rt, ctx);
  EXPECT_EQ(f32(kFighter + 1348), 10.0f) << "the countdown first";
  EXPECT_TRUE(state().live.pending_accel[2].pending);
  EXPECT_EQ(state().live.pending_accel[2].countdown, 0);
  determinism_frame(rt, ctx);
  // 10 - 2 - 0.5 = 7.5. Both accelerations come from the pending entry; the 3.0 in the fighter's
  // own word is only remembered as the last acceleration.
  EXPECT_EQ(f32(kFighter + 1348), 10.0f - 2.0f - (2.0f - 1.0f) * 0.5f);
  EXPECT_FALSE(state().live.pending_accel[2].pending);
  EXPECT_EQ(state().live.last_accel[2], 3.0f);
  EXPECT_EQ(state().live.last_accel[3], 0.0f) << "a slot that does not count";
}

TEST_F(SixtyHzPacing, ParityAlignsToThePhaseAndTheResetEmptiesTheMemoryOnAnEvenCount) {
  struct Case {
    u64 frame;
    u32 phase;
    u64 aligned;
  } cases[] = {{4, 1, 5}, {5, 1, 5}, {4, 0, 4}, {5, 0, 6}, {5, 3, 5}};
  for (const Case& c : cases) {
    state().live.sixty_frame = c.frame;
    align_sixty_hz_parity(c.phase);
    EXPECT_EQ(state().live.sixty_frame, c.aligned) << c.frame << " " << c.phase;
    EXPECT_EQ(sixty_hz_frame_parity(), c.aligned % 2);
  }
  DeterminismSnapshot& live = state().live;
  // Odd on purpose: the reset rounds the count up to even instead of clearing it. The fields below
  // get non-default values so that one left uncleared would fail a check.
  live.sixty_frame = 7;
  live.toggles[1] = true;
  live.remembered[2] = 3;
  live.saved_words[4] = 5;
  live.hold_flags[6] = {7, true};
  live.saved_positions[1] = {1, 2, 3};
  live.saved_position_frame[1] = 9;
  live.last_accel[0] = 1;
  live.pending_accel[3] = {true, 1, 2, 3};
  live.script_contexts = {kContext};
  reset_sixty_hz_rescaling();
  EXPECT_EQ(live.sixty_frame, 8u);
  EXPECT_TRUE(live.toggles.empty() && live.remembered.empty() && live.saved_words.empty() && live.hold_flags.empty());
  EXPECT_EQ(live.saved_positions, (std::array<std::array<float, 3>, 4>{}));
  EXPECT_EQ(live.saved_position_frame, (std::array<u64, 4>{}));
  EXPECT_EQ(live.last_accel, (std::array<float, 4>{}));
  EXPECT_EQ(live.pending_accel, (std::array<PendingAccel, 4>{}));
  EXPECT_EQ(live.script_contexts, (std::vector<u32>{kContext})) << "not rescaling memory";
  reset_sixty_hz_rescaling();
  EXPECT_EQ(live.sixty_frame, 8u) << "even stays";
}

TEST_F(SixtyHzPacing, TheSetUpFillsTheControllerAndFrameHooks) {
  testing::internal::CaptureStdout();
  determinism_setup({});
  testing::internal::GetCapturedStdout();
  // ASSERT stops the test at an empty hook, since the first one is called below.
  ASSERT_TRUE(input_hooks().sixty_hz_even_frame);
  ASSERT_TRUE(input_hooks().input_replay_sample);
  ASSERT_TRUE(frame_hooks().determinism_frame_hook);
  // The parity query answers false until the mode has started, whatever the count is.
  state().live.started = true;
  state().live.sixty_frame = 2;
  EXPECT_TRUE(input_hooks().sixty_hz_even_frame());
  state().live.sixty_frame = 3;
  EXPECT_FALSE(input_hooks().sixty_hz_even_frame());
}

TEST_F(SixtyHzPacing, TheSummaryListsEveryTripwireSiteWithItsCount) {
  sixty_hz_on(bind_sixty_hz_sites({}));
  state().limiter_writes = 2;
  state().wait_rates_set = 3;
  state().stores_rescaled = 4;
  state().stores_not_rescalable = 5;
  // Runs are matched to sites by index, so the 9 belongs to the second address printed. Sites with
  // no runs are listed too.
  state().tripwire_runs[1] = 9;
  std::ostringstream out;
  print_determinism_summary(out);
  EXPECT_EQ(out.str(),
            "60 Hz pacing: the limiter's mode word set 2 times; 3 script wait rates set to 0x80, 4 stores rescaled, 5 "
            "stores not rescalable by a factor\n"
            "60 Hz tripwire (sites never seen to run): 88fb81c 0 88fbd58 9 896d850 0 896d868 0 896e19c 0\n");
}

}  // namespace
}  // namespace talvok::test
