#pragma once
#include "talvok/asset_writer/col_writer.h"

// Stage meshes the query tests and the fuzzer's seeds share.
namespace col_fixtures {

// A room of 10 x 10 with its floor at y = 0 and four walls 5 high facing in, each two
// triangles (which the build merges into a quad).
talvok::asset_writer::ColFile room();
// Nine small walls facing -x at x = 1, 1.5, ... 5.
talvok::asset_writer::ColFile nine_walls();

}  // namespace col_fixtures
