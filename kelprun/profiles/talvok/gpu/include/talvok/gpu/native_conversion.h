#pragma once
#include <vector>

#include "talvok/gpu/draw_list.h"
#include "talvok/vulkan/native_job.h"

// The draw list's records as the Vulkan renderer's native path draws them: one draw state per
// run of draws with the same DrawState, triangle-list vertices, rectangles as two triangles.
namespace talvok {

// -1 when Vulkan's blending has no equal for the draw's; 0 no blending; 1 source alpha over;
// 2 source alpha plus the fixed colour; 3 the GE's factors and equation as they are.
int vulkan_blend_mode(const DrawState& state);
void native_draw_state(NativeDrawState& out, const DrawState& state);
// Appends 0 or 6 vertices.
void native_rectangle(std::vector<NativeVertex>& vertices, const DrawVertex& a, const DrawVertex& b);
// Appends 0 or 3 vertices.
void native_triangle(std::vector<NativeVertex>& vertices, const DrawState& state, const DrawVertex& v0,
                     const DrawVertex& v1, const DrawVertex& v2);

}  // namespace talvok
