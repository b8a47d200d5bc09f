#pragma once
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/vertex_decode.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The draw state of one primitive command from the registers, the texture binding and the
// texture filter setting, at render scale 1 (the targets are guest bytes). The stage look's
// fields keep their defaults; the draw hands the state to the stage look's key light.
DrawState build_draw_state(kelprun::Runtime& runtime, const VertexFormat& format);

// The render-scale arithmetic: strides and rows times the scale, the scissor's left and top
// edges times it and its right and bottom edges e to scale x (e + 1) - 1.
void scale_draw_target(DrawState& state, i32 scale);

}  // namespace talvok
