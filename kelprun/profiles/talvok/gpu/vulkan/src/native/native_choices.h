#pragma once
#include <vulkan/vulkan.h>

#include "talvok/vulkan/native_job.h"

// The native path's choices per draw, apart from the device so that tables of cases test them.
namespace talvok {

// 22 bits: blend mode 0-1, source factor 2-5, destination factor 6-9, equation 10-12, depth
// test 13, depth write 14, depth function 15-17, colour write 18, alpha write 19, clear 20,
// four samples 21.
u32 native_pipeline_key(const NativeDrawState& state, int samples);

struct NativeDepthState {
  bool test = false;
  bool write = false;
  VkCompareOp compare = VK_COMPARE_OP_ALWAYS;
};
NativeDepthState native_depth_state(const NativeDrawState& state);

// The GE's blend factor codes: 0 the other side's colour, 1 one minus it, 2 to 5 the alphas,
// any other the fixed colour (the blend constant).
VkBlendFactor ge_blend_factor(int code, bool source_side);
VkBlendOp ge_blend_op(int equation);

// Which of the 16 samplers a draw takes: bit 0 linear, bits 1 and 2 clamp u and v, bit 3
// anisotropic (with linear).
int native_sampler_index(bool anisotropic_on, bool anisotropic_allowed, bool blank, bool bilinear, bool clamp_u,
                         bool clamp_v);

// A kept HD texture has every level down to 1 x 1; every other texture one.
u32 texture_mip_levels(bool kept, bool hd, int width, int height);

}  // namespace talvok
