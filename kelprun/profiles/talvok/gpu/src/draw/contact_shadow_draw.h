#pragma once
#include <span>

#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/stage_look.h"

namespace talvok {

struct GpuState;

// Whether a draw's scissor covers the whole screen at the render scale, as the draw the
// contact shadows go before must.
bool scissor_covers_screen(const DrawScissor& scissor, u32 render_scale);

// Appends the shadows' own draw state (the draw's target, depth buffer and depth test, no depth
// writes, no texture, no alpha test, blended by source alpha) and their fans on the floor:
// each disc a centre, an inner ring of 20 at half the radius and a clear outer ring, through
// the draw's view with no world matrix; into the in-between list too while it is made.
void draw_contact_shadows(GpuState& g, const DrawState& draw, const VertexPipeline& pipeline,
                          const ScreenMapping& mapping, std::span<const ShadowDisc> discs);

}  // namespace talvok
