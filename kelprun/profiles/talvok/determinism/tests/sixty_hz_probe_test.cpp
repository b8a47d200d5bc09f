// The probe around the rules: the script step's wait rate, the tripwire's line, the hook log,
// and the layout's reset and lifetime sites working as a pair.
#include <cstdio>
#include <limits>
#include <string>

#include "sixty_hz_fixture.h"

namespace talvok::test {
namespace {

// These tests call the probe directly with a site's address, after setting the registers and, for
// store sites, the instruction word that the probe decodes there. The binding decides which
// addresses mean something, so the tests bind a few labels to addresses of their own and leave the
// rest unbound. Rules then change registers or guest memory while the mode is active, whereas the
// hook log needs only the bound sites and an open file. State carries over between probes, which
// is how the reset and lifetime sites cooperate.
constexpr u32 kReset = 0x08901000, kLife = 0x08902000, kDraw = 0x08903000, kStore = 0x08904000;
constexpr u32 kSeqRunFrame = 0x08895024;
constexpr u32 kPart = 0x09400000;

// Formats as the hook log does, for a word whose decimal text is not worth writing out by hand.
std::string shown_float(u32 word) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(as_float(word)));
  return text;
}

class SixtyHzProbe : public SixtyHzTest {
 protected:
  // The layout labels bound where this test puts them, and one store site of kind 0.
  SixtyHzSites layout_sites() {
    // Every other label stays unbound, so only the reset, lifetime and store rows become rules;
    // the draw flag test is kept in a field of its own.
    SixtyHzSites sites = bind_sixty_hz_sites([](std::string_view label) -> std::optional<u32> {
      if (label == "LytPartInit") return kReset;
      if (label == "LytPartLifeDecrement") return kLife;
      if (label == "LytPartDrawFlagTest") return kDraw;
      if (label == "Rescale0896D808") return kStore;
      return std::nullopt;
    });
    return sites;
  }
  std::string read_log(std::FILE* file) {
    // A stream that was just written must be flushed or repositioned before it is read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    return text;
  }
};

TEST_F(SixtyHzProbe, TheBindingTranslatesTheSitesWordsAndKeepsDataWords) {
  const SixtyHzSites sites = layout_sites();
  // Counts the table's rows whether or not they were bound, unlike the rules list.
  EXPECT_EQ(sites.rule_rows, 110u);
  ASSERT_EQ(sites.rules.size(), 3u);
  for (const RescaleSite& rule : sites.rules) {
    if (rule.address == kReset) {
      EXPECT_EQ(rule.kind, 11);
      EXPECT_EQ(rule.w, kLife) << "W names the lifetime's site";
    }
    if (rule.address == kLife) {
      EXPECT_EQ(rule.kind, 10);
    }
  }
  EXPECT_EQ(sites.tripwire, (std::array<u32, 5>{kReset, kLife, 0, 0, 0}));
  EXPECT_EQ(sites.script_step, kSeqRunFrame) << "the pinned step when its label is not given";
  EXPECT_EQ(sites.draw_flag_test, kDraw);
}

TEST_F(SixtyHzProbe, ALayoutPartsLifetimeOfTenLastsTwentyFrames) {
  sixty_hz_on(layout_sites());
  rt.memory.store32(kLife, 0x24630000 | 0xFFFF);  // addiu v1, v1, -1 (no store: no hook-log line)
  ctx.gpr(22) = kPart;
  // The same part goes into both registers, so that the reset and the lifetime site work on one
  // toggle.
  ctx.gpr(C::kA0) = kPart;
  sixty_hz_probe(rt, ctx, kReset);  // the part's reset clears its step toggle
  int frames = 0;
  // The limit of 100 ends the loop if the rule were to give back every decrement.
  for (u32 life = 10; life > 0 && frames < 100; ++frames) {
    ctx.gpr(3) = life - 1;  // the game's decrement
    sixty_hz_probe(rt, ctx, kLife);
    // On one of every two frames the rule undoes the decrement in v1, so each count lasts two
    // frames and 10 counts last 20.
    life = ctx.gpr(3);
  }
  EXPECT_EQ(frames, 20);
}

TEST_F(SixtyHzProbe, TheScriptStepHalvesARateOf0x100OnlyWhileActive) {
  constexpr u32 kContext = 0x09100000, kThreads = 0x09100100;
  struct Case {
    bool active;
    u32 rate, after;
    u64 counted;
  } cases[] = {{true, 0x100, 0x80, 1}, {true, 0x80, 0x80, 0}, {true, 0x200, 0x200, 0}, {false, 0x100, 0x100, 0}};
  for (const Case& c : cases) {
    reset_determinism_state();
    sixty_hz_on(layout_sites());
    // Virtual time is 0 here, so a start time of 1 leaves the mode on but still waiting.
    state().start_us = c.active ? 0 : 1;
    rt.memory.store32(kContext + 12, kThreads);
    rt.memory.store32(kThreads + 44, c.rate);
    ctx.gpr(C::kA0) = kContext;
    sixty_hz_probe(rt, ctx, kSeqRunFrame);
    EXPECT_EQ(rt.memory.load32(kThreads + 44), c.after) << std::hex << c.rate;
    EXPECT_EQ(state().wait_rates_set, c.counted);
  }
  ctx.gpr(C::kA0) = 0x0A000000 - 8;  // its thread word past memory: nothing read
  sixty_hz_probe(rt, ctx, kSeqRunFrame);
}

TEST_F(SixtyHzProbe, TheTripwirePrintsItsFirstRunOnce) {
  sixty_hz_on(layout_sites());
  put_fighter(1, kFighter);
  rt.memory.store32(kFighter + 1512, 0x2A);
  rt.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
  rt.memory.store32(TALVOK_GUEST_STAGE_WORD, 12);
  // Printed as 4567 ms: the microseconds are cut off, not rounded.
  set_time_us(4567890);
  set_frame(33);
  ctx.gpr(C::kRa) = 0x08812345;
  testing::internal::CaptureStdout();
  sixty_hz_probe(rt, ctx, kReset);
  sixty_hz_probe(rt, ctx, kReset);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[60hz tripwire] 08901000 first run at 4567 ms (frame 33): mode 6, stage 12, slot 1 object 09000000 "
            "action 2A, ra 08812345\n");
  // The second run prints nothing but is still counted.
  EXPECT_EQ(state().tripwire_runs[0], 2u);
}

TEST_F(SixtyHzProbe, TheHookLogWritesItsLinesWithTheModeOffAndChangesNothing) {
  SixtyHzSites sites = layout_sites();
  state().sites = sites;  // the mode off
  state().hook_log = std::tmpfile();
  put_fighter(0, kFighter);
  set_time_us(1000);
  set_frame(5);
  ctx.gpr(C::kRa) = 0x08800010;
  ctx.gpr(4) = 0x11;
  ctx.gpr(5) = 0x22;
  sixty_hz_probe(rt, ctx, kReset);
  ctx.gpr(22) = 0x33;
  // Not set again before the draw site, whose line therefore ends in the same 00000044.
  ctx.gpr(3) = 0x44;
  sixty_hz_probe(rt, ctx, kLife);
  ctx.gpr(16) = 0x55;
  sixty_hz_probe(rt, ctx, kDraw);
  // swc1 f7, 1352(a2) into the fighter, and sw t1, 16(a2) into it.
  ctx.gpr(6) = kFighter;
  ctx.fpr(7) = bits(0.25f);
  ctx.gpr(9) = 0xABCDEF01;
  // Opcode, base register, value register and offset, packed as MIPS does. The log prints the
  // offset in hexadecimal, so 1352 appears as 548.
  rt.memory.store32(kStore, 0x39u << 26 | 6 << 21 | 7 << 16 | 1352);
  set_f32(kFighter + 1352, 0.25f);
  sixty_hz_probe(rt, ctx, kStore);
  // Nothing is written at +16, so the logged ABCDEF01 can only come from t1.
  rt.memory.store32(kStore, 0x2Bu << 26 | 6 << 21 | 9 << 16 | 16);
  sixty_hz_probe(rt, ctx, kStore);
  EXPECT_EQ(read_log(state().hook_log),
            "5,1000,08901000,E,00000011,00000022\n"
            "5,1000,08902000,E,00000033,00000044\n"
            "5,1000,08903000,E,00000055,00000044\n"
            "5,1000,08904000,0,548,3E800000,0.25,08800010\n"
            "5,1000,08904000,0,10,ABCDEF01," + shown_float(0xABCDEF01) + ",08800010\n");
  // With the mode on, the kind 0 rule would have halved this to 0.125.
  EXPECT_EQ(f32(kFighter + 1352), 0.25f) << "the mode off: no rule acts";
  EXPECT_EQ(state().stores_rescaled, 0u);
}

TEST_F(SixtyHzProbe, AStoreToTheAccelerationWordCancelsAPendingCorrectionThatItDoesNotMatch) {
  sixty_hz_on(layout_sites());
  put_fighter(0, kFighter);
  rt.memory.store32(kStore, 0x2Bu << 26 | 6 << 21 | 9 << 16 | 1352);  // sw t1, 1352(a2), kind 0
  ctx.gpr(6) = kFighter;
  struct Case {
    // 4 is halved to 2 and matches the pending 2.0, so the correction stays; 9 becomes 4.5 and
    // cancels it. NaN equals nothing, so it cancels too.
    float stored;  // halved by the row before the comparison
    bool still_pending;
  } cases[] = {{4.0f, true}, {9.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    // Armed afresh for each case, since an earlier one may have cancelled it.
    state().live.pending_accel[0] = {true, 1, 2.0f, 0.0f};
    set_f32(kFighter + 1352, c.stored);
    sixty_hz_probe(rt, ctx, kStore);
    EXPECT_EQ(state().live.pending_accel[0].pending, c.still_pending) << c.stored;
    // Compared as bits, because a NaN would fail a comparison by value even when it was copied
    // correctly.
    EXPECT_EQ(bits(state().live.last_accel[0]), rt.memory.load32(kFighter + 1352));
  }
}

}  // namespace
}  // namespace talvok::test
