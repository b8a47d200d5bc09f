#pragma once
#include "talvok/asset_writer/col_writer.h"

// Stage meshes the query tests and the fuzzer's seeds share.
namespace col_fixtures {

// A room of 10 x 10 with its floor at y = 0 and four walls 5 high facing in, each two
// triangles (which the build merges into a quad).
talvok::asset_writer::ColFile room();
// A room of 200 triangles: a floor at y = 0 over x -5..5 and z -4.5..4.5 in cells of 1.0
// (180 triangles), walls 4 high facing in, three quads on each x side and two on each z side.
talvok::asset_writer::ColFile grid_room();
// Nine small walls facing -x at x = 1, 1.5, ... 5.
talvok::asset_writer::ColFile nine_walls();

}  // namespace col_fixtures
