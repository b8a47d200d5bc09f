/*
 * Turns a draw's state codes into Vulkan choices by pure calculation. The key packs the state that
 * tells pipelines apart, and the other functions translate depth, blending, sampler and mip level
 * choices. Codes out of range are masked, clamped or given a default.
 */
#include "native/native_choices.h"

#include <algorithm>

namespace talvok {

// Masks keep a field from spilling into its neighbour. Mode 1, source 2 and destination 3 give 1 +
// 8 + 192 = 201.
u32 native_pipeline_key(const NativeDrawState& s, int samples) {
  u32 key = static_cast<u32>(s.blend_mode) & 3;
  key |= (static_cast<u32>(s.blend_source) & 15) << 2;
  key |= (static_cast<u32>(s.blend_destination) & 15) << 6;
  key |= (static_cast<u32>(s.blend_equation) & 7) << 10;
  key |= (s.depth_test != 0 ? 1u : 0u) << 13;
  key |= (s.depth_write != 0 ? 1u : 0u) << 14;
  key |= (static_cast<u32>(s.depth_func) & 7) << 15;
  key |= (s.colour_write != 0 ? 1u : 0u) << 18;
  key |= (s.alpha_write != 0 ? 1u : 0u) << 19;
  key |= (s.clear != 0 ? 1u : 0u) << 20;
  // Counts 1 and 2 give the same key, so single-sample pipelines must be kept apart from
  // multisampled ones.
  key |= (samples == 4 ? 1u : 0u) << 21;
  return key;
}

NativeDepthState native_depth_state(const NativeDrawState& s) {
  // Vulkan writes depth only while the depth test is on, so a clear that writes depth turns the
  // test on and lets every fragment pass.
  if (s.clear != 0) return {s.depth_write != 0, s.depth_write != 0, VK_COMPARE_OP_ALWAYS};
  static constexpr VkCompareOp kCompare[8] = {VK_COMPARE_OP_NEVER,     VK_COMPARE_OP_ALWAYS,
                                              VK_COMPARE_OP_EQUAL,     VK_COMPARE_OP_NOT_EQUAL,
                                              VK_COMPARE_OP_LESS,      VK_COMPARE_OP_LESS_OR_EQUAL,
                                              VK_COMPARE_OP_GREATER,   VK_COMPARE_OP_GREATER_OR_EQUAL};
  const bool test = s.depth_test != 0;
  return {test, test && s.depth_write != 0, kCompare[s.depth_func & 7]};
}

VkBlendFactor ge_blend_factor(int code, bool source_side) {
  switch (code) {
    case 0: return source_side ? VK_BLEND_FACTOR_DST_COLOR : VK_BLEND_FACTOR_SRC_COLOR;
    case 1: return source_side ? VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR : VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR;
    case 2: return VK_BLEND_FACTOR_SRC_ALPHA;
    case 3: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    case 4: return VK_BLEND_FACTOR_DST_ALPHA;
    case 5: return VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
    default: return VK_BLEND_FACTOR_CONSTANT_COLOR;
  }
}

VkBlendOp ge_blend_op(int equation) {
  static constexpr VkBlendOp kOps[5] = {VK_BLEND_OP_ADD, VK_BLEND_OP_SUBTRACT, VK_BLEND_OP_REVERSE_SUBTRACT,
                                        VK_BLEND_OP_MIN, VK_BLEND_OP_MAX};
  return kOps[std::clamp(equation, 0, 4)];
}

int native_sampler_index(bool anisotropic_on, bool anisotropic_allowed, bool blank, bool bilinear, bool clamp_u,
                         bool clamp_v) {
  // Bilinear with u clamped gives 1 + 2 = 3; anisotropic with both clamped gives 9 + 6 = 15, the
  // highest index.
  const int clamps = (clamp_u ? 2 : 0) + (clamp_v ? 4 : 0);
  if (anisotropic_on && anisotropic_allowed && !blank) return 9 + clamps;
  return (bilinear ? 1 : 0) + clamps;
}

u32 texture_mip_levels(bool kept, bool hd, int width, int height) {
  if (!kept || !hd) return 1;
  u32 levels = 1;
  // Halving rounds down: 512 x 256 takes 9 halvings and gets 10 levels.
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace talvok
