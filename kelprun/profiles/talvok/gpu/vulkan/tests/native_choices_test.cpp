/*
 * Pins the mappings from draw state to Vulkan choices as plain values: the pipeline key, depth
 * state, blend factors and operations, sampler index and mip count. Nothing here starts a
 * renderer, since each test passes values in and compares what comes back. The larger tests walk a
 * table of cases, starting from a default NativeDrawState where one is needed, so a failing row
 * points at one combination.
 */
#include "native/native_choices.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(NativeChoices, ThePipelineKeyPacksEveryFixedFunctionField) {
  struct Case {
    const char* name;
    void (*set)(NativeDrawState&);
    u32 key;
  };
  // A default state already has both write bits set: colour is bit 18 and alpha bit 19, giving
  // 0x0C0000. Below them sit blend mode from bit 0, source from 2, destination from 6, equation
  // from 10, depth test at 13, depth write at 14 and depth function from 15; clear is bit 20.
  // Source factor 10 thus gives 0x0C0000 | 0x28 = 0x0C0028. Moving a field means changing its row
  // here.
  const Case cases[] = {
      {"nothing but the writes", [](NativeDrawState&) {}, 0x0C0000},
      {"blend mode 3", [](NativeDrawState& s) { s.blend_mode = 3; }, 0x0C0003},
      {"source factor 10", [](NativeDrawState& s) { s.blend_source = 10; }, 0x0C0000 | 10 << 2},
      {"destination factor 5", [](NativeDrawState& s) { s.blend_destination = 5; }, 0x0C0000 | 5 << 6},
      {"equation 4", [](NativeDrawState& s) { s.blend_equation = 4; }, 0x0C0000 | 4 << 10},
      {"depth test", [](NativeDrawState& s) { s.depth_test = 1; }, 0x0C2000},
      {"depth write", [](NativeDrawState& s) { s.depth_write = 1; }, 0x0C4000},
      {"depth function 7", [](NativeDrawState& s) { s.depth_func = 7; }, 0x0C0000 | 7 << 15},
      {"no colour write", [](NativeDrawState& s) { s.colour_write = 0; }, 0x080000},
      {"no alpha write", [](NativeDrawState& s) { s.alpha_write = 0; }, 0x040000},
      {"clear", [](NativeDrawState& s) { s.clear = 1; }, 0x1C0000},
  };
  for (const Case& c : cases) {
    NativeDrawState s;
    c.set(s);
    EXPECT_EQ(native_pipeline_key(s, 1), c.key) << c.name;
    // The shift binds before the OR, so four samples add bit 21: 0x0C0000 becomes 0x2C0000.
    EXPECT_EQ(native_pipeline_key(s, 4), c.key | 1u << 21) << c.name;
    EXPECT_EQ(native_pipeline_key(s, 2), c.key) << c.name << ": two samples are told apart by the cache";
  }
  NativeDrawState a, b;
  a.fixed_colour = 0x123456;
  b.fixed_colour = 0x654321;
  EXPECT_EQ(native_pipeline_key(a, 1), native_pipeline_key(b, 1)) << "the fixed colour is a dynamic blend constant";
}

TEST(NativeChoices, DepthStateFollowsTheTestAndTheClear) {
  struct Case {
    u8 clear, test, write;
    int function;
    NativeDepthState state;
  };
  // Columns are clear, test, write and function. The clear rows carry function 4 yet expect
  // ALWAYS, so a clear ignores the function. The codes differ from Vulkan's numbering (5 is
  // LESS_OR_EQUAL, which Vulkan numbers 3), so a plain cast would not do.
  const Case cases[] = {
      {1, 0, 0, 4, {false, false, VK_COMPARE_OP_ALWAYS}},  // a clear without depth write
      {1, 1, 1, 4, {true, true, VK_COMPARE_OP_ALWAYS}},
      {0, 1, 1, 0, {true, true, VK_COMPARE_OP_NEVER}},
      {0, 1, 0, 5, {true, false, VK_COMPARE_OP_LESS_OR_EQUAL}},
      {0, 0, 1, 7, {false, false, VK_COMPARE_OP_GREATER_OR_EQUAL}},  // writes only with the test
      {0, 1, 1, 6, {true, true, VK_COMPARE_OP_GREATER}},
      {0, 1, 1, 2, {true, true, VK_COMPARE_OP_EQUAL}},
      {0, 1, 1, 3, {true, true, VK_COMPARE_OP_NOT_EQUAL}},
  };
  for (const Case& c : cases) {
    NativeDrawState s;
    s.clear = c.clear;
    s.depth_test = c.test;
    s.depth_write = c.write;
    s.depth_func = c.function;
    const NativeDepthState d = native_depth_state(s);
    EXPECT_EQ(d.test, c.state.test) << c.function;
    EXPECT_EQ(d.write, c.state.write) << c.function;
    EXPECT_EQ(d.compare, c.state.compare) << c.function;
  }
}

TEST(NativeChoices, GeBlendFactorsAndEquations) {
  // The flag says whether the factor is for the source side. Codes 0 and 1 name the other side's
  // colour, so code 0 is DST_COLOR for the source and SRC_COLOR for the destination.
  EXPECT_EQ(ge_blend_factor(0, true), VK_BLEND_FACTOR_DST_COLOR);
  EXPECT_EQ(ge_blend_factor(0, false), VK_BLEND_FACTOR_SRC_COLOR);
  EXPECT_EQ(ge_blend_factor(1, true), VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR);
  EXPECT_EQ(ge_blend_factor(1, false), VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR);
  EXPECT_EQ(ge_blend_factor(2, false), VK_BLEND_FACTOR_SRC_ALPHA);
  EXPECT_EQ(ge_blend_factor(3, true), VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(ge_blend_factor(4, true), VK_BLEND_FACTOR_DST_ALPHA);
  EXPECT_EQ(ge_blend_factor(5, false), VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA);
  EXPECT_EQ(ge_blend_factor(10, true), VK_BLEND_FACTOR_CONSTANT_COLOR);
  EXPECT_EQ(ge_blend_factor(7, false), VK_BLEND_FACTOR_CONSTANT_COLOR);
  EXPECT_EQ(ge_blend_op(0), VK_BLEND_OP_ADD);
  EXPECT_EQ(ge_blend_op(2), VK_BLEND_OP_REVERSE_SUBTRACT);
  EXPECT_EQ(ge_blend_op(4), VK_BLEND_OP_MAX);
  EXPECT_EQ(ge_blend_op(6), VK_BLEND_OP_MAX) << "codes above 4 are taken as 4";
}

TEST(NativeChoices, SamplerIndex) {
  struct Case {
    bool anisotropic_on, allowed, blank, bilinear, clamp_u, clamp_v;
    int index;
  };
  // The index is a sum: bilinear 1, clamp_u 2, clamp_v 4, anisotropic 8. The 8 needs the setting
  // on, the texture allowed and not blank, so the blank bilinear row gives 1 instead of 9.
  const Case cases[] = {
      {false, false, false, false, false, false, 0}, {false, false, false, true, false, false, 1},
      {false, false, false, true, true, false, 3},   {false, false, false, false, false, true, 4},
      {false, true, false, true, true, true, 7},     {true, true, false, false, false, false, 9},
      {true, true, false, true, true, true, 15},     {true, true, true, true, false, false, 1},
      {true, false, false, false, true, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(native_sampler_index(c.anisotropic_on, c.allowed, c.blank, c.bilinear, c.clamp_u, c.clamp_v), c.index);
  }
}

TEST(NativeChoices, MipLevelsOnlyForKeptHdTextures) {
  // The longer side decides: 256 halves eight times down to 1, which makes 9 levels, and 3 x 2
  // goes to 1 x 1 for 2 levels. With either flag false there is one level.
  EXPECT_EQ(texture_mip_levels(true, true, 256, 64), 9u);
  EXPECT_EQ(texture_mip_levels(true, true, 1, 1), 1u);
  EXPECT_EQ(texture_mip_levels(true, true, 3, 2), 2u);
  EXPECT_EQ(texture_mip_levels(true, false, 256, 64), 1u);
  EXPECT_EQ(texture_mip_levels(false, true, 256, 64), 1u);
}

}  // namespace
}  // namespace talvok
