#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/draw_list.h"

namespace talvok {

// One pixel state's share of a frame (TALVOK_GPU_DUMP_FRAME): draws, primitives and the screen
// area they cover in render-scale pixels.
struct StateDraws {
  kelprun::u64 draws = 0;
  kelprun::u64 primitives = 0;
  double area = 0;
};
using DrawsByState = std::map<std::string, StateDraws>;

// The state text of a draw: its kind, texture, tests, blending and shading.
std::string draw_state_text(const DrawState& state, const std::array<u32, 256>& registers);

// The screen area of one record: its bounding box clipped to the scissor (whose right and
// bottom edges are inclusive), for a triangle at most half the cross product of its edges.
double record_area(const DrawRecord& record, const DrawScissor& scissor);

// Counts one draw whose records are draws[first] onwards.
void note_draws_by_state(DrawsByState& table, const DrawState& state, const std::array<u32, 256>& registers,
                         const DrawList& draws, std::size_t first);

// The frame's table as printed at its frame end, largest area first: the header line and one
// line an entry, the area in screens of 480 x 272 at the render scale.
std::string draws_by_state_report(const DrawsByState& table, kelprun::u64 frame, int render_scale);

}  // namespace talvok
