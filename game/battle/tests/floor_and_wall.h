#pragma once
// A stage of two meshes for the stage tests: a floor at height 0 over x and z in -5..5 and a
// wall in the plane x = 2 from height 0 to 5, loaded into guest memory as the stage's
// collision; the wall's triangles can be given flag bits.
#include <stdexcept>
#include <vector>

#include "battle_guest.h"
#include "talvok/asset_writer/col_writer.h"

namespace battle_test {

struct FloorAndWall {
  static constexpr u32 kFile = GuestCall::kInput + 0x60000;

  explicit FloorAndWall(BattleGuest& g) : g(g) {
    talvok::asset_writer::ColFile f;
    f.vertex_lists = {{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {{2, 0, -5}, {2, 0, 5}, {2, 5, 5}, {2, 5, -5}}};
    f.meshes = {{0, 0, {}, {{{0, 2, 1}, {}}, {{0, 3, 2}, {}}}}, {1, 0, {}, {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}}}};
    talvok::asset_writer::ColPartRecord floor, wall;
    floor.mesh = 0;
    wall.mesh = 1;
    f.parts = {floor, wall};
    const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
    g.guest().runtime().memory.copy_in(kFile, bytes);
    if (g.call(symbols::sym_battle_stage, {kFile, static_cast<u32>(bytes.size())}) == 0) throw std::runtime_error("no stage");
  }
  // The wall's triangles get the flag bits.
  void mark_wall(u32 flags) {
    const u32 triangles = g.load(g.load(kFile + 32) + 48 + 44);
    for (u32 t = 0; t < 2; ++t) g.store(triangles + 52 * t + 32, g.load(triangles + 52 * t + 32) | flags);
  }

  BattleGuest& g;
};

}  // namespace battle_test
