// Writer-made particle data for the effect scenes' discs: textures of soft discs and
// definitions whose particle programs end in a long wait.
#pragma once

#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/particle_program_writer.h"

namespace effect_test {

// A `side` x `side` picture of `cells` x `cells` soft discs on black, cell (i, j) in colour
// colours[j][i], each brighter on its left half so that a mirrored cell shows.
std::vector<kelprun::u8> discs(kelprun::u16 side, int cells,
                               const std::vector<std::vector<std::array<kelprun::u8, 3>>>& colours);

// Definition `d` running `program`, then a wait that outlasts the scenes.
talvok::asset_writer::ParDef def(talvok::asset_writer::ParDef d,
                                 const std::vector<talvok::asset_writer::ParOp>& program);

}  // namespace effect_test
