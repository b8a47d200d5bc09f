// The scene lights: the GE's light registers after LightApply for every combination of
// enabled slots (disabled directional slots leave theirs as they were), the directions, and
// the fading light frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "gmo_draw_guest.h"

namespace gmo_draw_test {
namespace {

// GE command numbers, each the first of a run: type and enable have one register per light,
// vectors and colours three. The second position word of light 2 is therefore 99 + 3 * 2 + 1 =
// 106. A colour triple holds ambient, diffuse and specular in that order.
constexpr u32 kAmbientColour = 92, kAmbientAlpha = 93, kLightType = 95, kLightPosition = 99;
constexpr u32 kLightAttenuation = 123, kLightColours = 143, kLightOn = 24;
constexpr u32 kLights = 0x08000000;  // scratch list for the sentinel state
// Slot colours and vectors the combinations use.
constexpr std::array<std::array<int, 3>, 4> kColours = {{{10, 20, 30}, {200, 100, 50}, {7, 77, 177}, {255, 128, 3}}};
constexpr std::array<std::array<float, 3>, 4> kVectors = {
    {{0, 0, 1}, {0.6f, 0.8f, 0}, {0, -1, 0}, {3.5f, -2.0f, 12.25f}}};
constexpr u32 kSentinel = 0x00ABCD;

u32 colour_word(const std::array<int, 3>& c) { return static_cast<u32>(c[0] | c[1] << 8 | c[2] << 16) | 0xFF000000u; }

// Each byte times the share, truncated, as the point light's ambient and specular parts.
u32 share_of(const std::array<int, 3>& c, float share) {
  // The alpha byte stays 0, so the result compares directly with a register's 24-bit argument:
  // {255, 128, 3} at 0.3 gives 76, 38 and 0, which is 0x00264C.
  u32 out = 0;
  for (int i = 0; i < 3; ++i) out |= (static_cast<u32>(static_cast<float>(c[i]) * share) & 0xFF) << (8 * i);
  return out;
}

class LightTest : public ::testing::Test {
 protected:
  u32 slots() { return symbols::sym_LightSlots; }
  u32 fade() { return symbols::sym_GameFadingLight; }

  // The last argument picks the work: 1 here resets the lights, 0 in apply writes their register
  // list. A negative result is a failure.
  void init() { ASSERT_GE(static_cast<i32>(g.call(symbols::sym_draw_lights, {GmoDrawGuest::kList, 64, 1})), 0); }

  // Every light register LightApply may write set to the sentinel, as a list of its own.
  void prime_registers() {
    std::vector<u32> list;
    for (u32 c : {kAmbientColour, kAmbientAlpha}) list.push_back(c << 24 | kSentinel);
    for (u32 n = 0; n < 3; ++n) {
      list.push_back((kLightType + n) << 24 | kSentinel);
      // The enable is primed with 1 instead of the sentinel, so a light left alone (still 1) can
      // be told from one switched off (0).
      list.push_back((kLightOn + n) << 24 | 1);
      for (u32 k = 0; k < 3; ++k) {
        list.push_back((kLightPosition + 3 * n + k) << 24 | kSentinel);
        list.push_back((kLightAttenuation + 3 * n + k) << 24 | kSentinel);
        list.push_back((kLightColours + 3 * n + k) << 24 | kSentinel);
      }
    }
    g.put_words(kLights, list);
    ASSERT_EQ(g.run_ge(kLights, static_cast<u32>(list.size())).error, "");
  }

  GeRun apply() {
    const i32 words = static_cast<i32>(g.call(symbols::sym_draw_lights, {GmoDrawGuest::kList, 4096, 0}));
    EXPECT_GE(words, 0);
    // This run must start from the registers prime_registers left, since the tests look for the
    // sentinel where LightApply wrote nothing.
    return g.run_ge(GmoDrawGuest::kList, static_cast<u32>(words), false);
  }

  GmoDrawGuest g;
};

TEST_F(LightTest, EveryEnableCombinationSetsOnlyItsLights) {
  for (u32 mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE("enabled slots " + std::to_string(mask));
    init();
    for (u32 i = 0; i < 4; ++i) {
      // init keeps the enable bits, so slots enabled for the previous mask have to be cleared
      // here. A slot is 32 bytes with its flags in the first word.
      g.call(symbols::sym_FlagsClearBits, {slots() + 32 * i, 1});
      g.call(symbols::sym_LightSetColor, {i, static_cast<u32>(kColours[i][0]), static_cast<u32>(kColours[i][1]),
                                          static_cast<u32>(kColours[i][2])});
      g.call(symbols::sym_LightSetPosition,
             {i, g.put_floats(GmoDrawGuest::kData + 16 * i, {kVectors[i][0], kVectors[i][1], kVectors[i][2]})});
      if ((mask >> i) & 1) g.call(symbols::sym_LightSlotEnable, {i});
    }
    g.call(symbols::sym_draw_fade_atten, {fade(), bits(0.5f), bits(0.25f), bits(0.125f)});
    prime_registers();
    const GeRun run = apply();
    ASSERT_EQ(run.error, "");
    const auto& r = run.registers;
    const auto arg = [&](u32 command) { return r[command] & 0xFFFFFF; };
    if (mask & 1) {
      EXPECT_EQ(arg(kAmbientColour), colour_word(kColours[0]) & 0xFFFFFF);
      EXPECT_EQ(arg(kAmbientAlpha), 0xFFu);
    } else {
      EXPECT_EQ(arg(kAmbientColour), kSentinel);
    }
    for (u32 n = 0; n < 2; ++n) {
      const u32 slot = n + 1;
      if ((mask >> slot) & 1) {
        EXPECT_EQ(arg(kLightType + n), 0x001u) << "directional, diffuse and specular";
        for (u32 k = 0; k < 3; ++k) EXPECT_EQ(arg(kLightPosition + 3 * n + k), ge_float(kVectors[slot][k]));
        EXPECT_EQ(arg(kLightColours + 3 * n + 1), colour_word(kColours[slot]) & 0xFFFFFF);
        EXPECT_EQ(arg(kLightOn + n), 1u);
      } else {
        EXPECT_EQ(arg(kLightType + n), kSentinel);
        EXPECT_EQ(arg(kLightPosition + 3 * n), kSentinel);
        EXPECT_EQ(arg(kLightColours + 3 * n + 1), kSentinel);
        EXPECT_EQ(arg(kLightOn + n), 1u) << "left as it was";
      }
    }
    // Slots 1 to 3 drive GE lights 0 to 2, so slot 3 uses offsets 3 * 2 + k, that is 6 to 8.
    // Unlike a directional slot, it writes an enable of 0 when disabled.
    if (mask & 8) {
      EXPECT_EQ(arg(kLightType + 2), 0x101u) << "point, diffuse and specular";
      for (u32 k = 0; k < 3; ++k) EXPECT_EQ(arg(kLightPosition + 6 + k), ge_float(kVectors[3][k]));
      EXPECT_EQ(arg(kLightColours + 6), share_of(kColours[3], 0.3f));
      EXPECT_EQ(arg(kLightColours + 7), colour_word(kColours[3]) & 0xFFFFFF);
      EXPECT_EQ(arg(kLightColours + 8), share_of(kColours[3], 0.75f));
      EXPECT_EQ(arg(kLightAttenuation + 6), ge_float(0.5f));
      EXPECT_EQ(arg(kLightAttenuation + 7), ge_float(0.25f));
      EXPECT_EQ(arg(kLightAttenuation + 8), ge_float(0.125f));
      EXPECT_EQ(arg(kLightOn + 2), 1u);
    } else {
      EXPECT_EQ(arg(kLightType + 2), kSentinel);
      EXPECT_EQ(arg(kLightOn + 2), 0u) << "the point light is switched off";
    }
  }
}

TEST_F(LightTest, PointLightPartsAreThirtyAndSeventyFivePercent) {
  init();
  g.call(symbols::sym_LightSetColor, {3, 100, 10, 255});
  g.call(symbols::sym_LightSlotEnable, {3});
  const GeRun run = apply();
  // The parts are truncated, not rounded: 255 * 0.3 = 76.5 gives 76, 10 * 0.75 = 7.5 gives 7 and
  // 255 * 0.75 = 191.25 gives 191.
  EXPECT_EQ(run.registers[kLightColours + 6] & 0xFFFFFF, 30u | 3u << 8 | 76u << 16);
  EXPECT_EQ(run.registers[kLightColours + 8] & 0xFFFFFF, 75u | 7u << 8 | 191u << 16);
}

TEST_F(LightTest, InitAndDisable) {
  g.call(symbols::sym_LightSlotEnable, {1});
  init();
  for (u32 i = 0; i < 4; ++i) {
    const u32 at = slots() + 32 * i;
    // A slot holds its flags at 0, the base direction at 4, the vector in use at 16 and the colour
    // at 28. Both vectors start as (0, 0, 1) and are read here as six floats in a row.
    EXPECT_EQ(g.floats(at + 4, 6), (std::vector<float>{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(g.word(at + 28), 0xFF000000u);
  }
  EXPECT_EQ(g.word(slots() + 32), 1u) << "the enables stay";
  EXPECT_EQ(g.word(slots() + 96), 0u) << "the fade reset disables the point light";
  g.call(symbols::sym_FlagsClearBits, {slots() + 32, 1});
  EXPECT_EQ(g.word(slots() + 32), 0u);
}

TEST_F(LightTest, DirectionsTurnTheBaseAboutYThenX) {
  struct Case {
    float yaw, pitch;
    std::array<float, 3> expected;
  };
  // The (90, 90) case fixes the order: the turn about Y takes (0, 0, 1) to (1, 0, 0), which lies
  // on the X axis and stays there. Turning about X first would give (0, -1, 0).
  const Case cases[] = {{0, 0, {0, 0, 1}}, {90, 0, {1, 0, 0}}, {0, 90, {0, -1, 0}},
                        {-90, 0, {-1, 0, 0}}, {90, 90, {1, 0, 0}}, {45, 0, {0.70710678f, 0, 0.70710678f}}};
  for (const Case& c : cases) {
    init();
    g.call(symbols::sym_draw_light_direction, {1, bits(c.yaw), bits(c.pitch)});
    const std::vector<float> v = g.floats(slots() + 32 + 16, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.expected[k], 1e-5f) << c.yaw << " " << c.pitch;
  }
}

TEST_F(LightTest, SlotsOutsideTheFourStopTheGame) {
  u32 result = 0;
  EXPECT_FALSE(g.try_call(symbols::sym_LightSlotEnable, {4}, result));
  EXPECT_FALSE(g.try_call(symbols::sym_LightSetColor, {0xFFFFFFFF, 1, 2, 3}, result));
}

// The fading light, stepped frame by frame: the intensity each frame, the state after it.
struct FadeFrame {
  float intensity;
  // This is the phase the next frame will run: 1 fades in, 0 holds, 2 fades out and 3 means ended.
  i32 state;
};
struct FadeCase {
  const char* name;
  i32 fade_in, hold, fade_out;
  bool repeat;
  std::vector<FadeFrame> frames;
};

class FadeTest : public LightTest {
 protected:
  void start(const FadeCase& c) {
    init();
    g.call(symbols::sym_LightFadeSetColor, {fade(), 200, 100, 50});
    if (c.repeat) g.set_word(fade(), g.word(fade()) | 0x800);
    g.call(symbols::sym_LightFadeStart, {fade(), static_cast<u32>(c.fade_in), static_cast<u32>(c.hold),
                                         static_cast<u32>(c.fade_out)});
  }
  void step(u32 advance = 1) { g.call(symbols::sym_LightFadeStep, {fade(), advance}); }
  float intensity() { return g.real(fade() + 92); }
  i32 state() { return static_cast<i32>(g.word(fade() + 16)); }
  u32 point_colour() { return g.word(slots() + 96 + 28); }
};

// It truncates as share_of does but keeps alpha opaque, because the result is compared with the
// slot's colour word and not with a register. The parts must match the colour that start sets; at
// 0.5 they give 0xFF193264.
u32 faded(float intensity) {
  const int parts[3] = {200, 100, 50};
  u32 out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) out |= (static_cast<u32>(static_cast<float>(parts[i]) * intensity) & 0xFF) << (8 * i);
  return out;
}

TEST_F(FadeTest, FramesFollowTheLengths) {
  // With length 2, a fade-in shows 0 and 0.5 and a fade-out 1 and 0.5. The intensity of a frame
  // that ends in state 3 is not compared, because that step already resets the light to black.
  const FadeCase cases[] = {
      {"in, hold, out", 2, 1, 2, false, {{0, 1}, {0.5f, 0}, {1, 2}, {1, 2}, {0.5f, 3}}},
      {"no fade-in and no hold fades out at once", 0, 0, 2, false, {{1, 2}, {0.5f, 3}}},
      {"a negative hold keeps the light on", 0, -1, 2, false, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}},
      {"repeat starts again", 1, 0, 1, true, {{0, 2}, {0, 1}, {0, 2}, {0, 1}}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(c);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      step();
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      EXPECT_EQ(state(), c.frames[f].state);
      if (c.frames[f].state != 3) {
        EXPECT_FLOAT_EQ(intensity(), c.frames[f].intensity);
        EXPECT_EQ(point_colour(), faded(c.frames[f].intensity));
      } else {
        EXPECT_EQ(point_colour(), 0xFF000000u) << "reset";
        EXPECT_EQ(static_cast<i32>(g.word(fade() + 88)), -1);
      }
    }
  }
}

TEST_F(FadeTest, ANegativeHoldStopsTheCounter) {
  start({"", 0, -1, 2, false, {}});
  for (int i = 0; i < 5; ++i) step();
  // Word 88 is the frame counter. It stays at 0 through all five steps, so the hold does not run
  // out.
  EXPECT_EQ(g.word(fade() + 88), 0u);
}

TEST_F(FadeTest, AnInactiveLightOnlyLosesItsRunningFlag) {
  init();
  g.set_word(fade(), 0x200);
  step();
  EXPECT_EQ(g.word(fade()), 0u);
  EXPECT_EQ(state(), 3);
}

TEST_F(FadeTest, NoFadeOutFramesGiveTheFloorIntensity) {
  init();
  g.call(symbols::sym_LightFadeSetColor, {fade(), 200, 100, 50});
  // The fade-out phase is written by hand, without LightFadeStart: state 2 at 16, then four words
  // from 76 that end with the counter at 88. step(0) computes the intensity without advancing. A
  // fade-out length of 0 cannot serve as a divisor, so the floor at 100 is expected.
  g.put_words(fade() + 16, {2});
  g.put_words(fade() + 76, {0, 3, 0, 0});
  g.put_floats(fade() + 100, {0.25f});
  step(0);
  EXPECT_FLOAT_EQ(intensity(), 0.25f);
  EXPECT_EQ(point_colour(), faded(0.25f));
}

TEST_F(FadeTest, RepeatWithNoLengthsEnds) {
  // With all lengths 0, a repeat would restart without a frame to show, so the light has to end in
  // state 3 after one step.
  start({"", 0, 0, 0, true, {}});
  step();
  EXPECT_EQ(state(), 3);
}

TEST_F(FadeTest, AFollowedMatrixMovesThePointLight) {
  start({"", 0, -1, 0, false, {}});
  // The matrix scales by 2 and has its translation in the last four floats, so the offset (1, 2,
  // 3) becomes (2 + 10, 4 + 20, 6 + 30) = (12, 24, 36). Its 16 floats fill 64 bytes, and the
  // offset is placed right behind them.
  const u32 matrix = g.put_floats(GmoDrawGuest::kData, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1});
  const u32 offset = g.put_floats(GmoDrawGuest::kData + 64, {1, 2, 3});
  g.call(symbols::sym_LightFadeAttach, {fade(), matrix, offset});
  step();
  EXPECT_EQ(g.floats(fade() + 20, 3), (std::vector<float>{12, 24, 36}));
  EXPECT_EQ(g.floats(slots() + 96 + 16, 3), (std::vector<float>{12, 24, 36}));
}

}  // namespace
}  // namespace gmo_draw_test
