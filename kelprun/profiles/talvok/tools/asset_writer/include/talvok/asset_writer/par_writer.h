#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

// ".par" effect definition files: a section container of "ptl" (definitions), "txg"
// (texture groups) and "ref" (reference numbers), in either "ptl" layout, with holes where a
// table has no entry; raw sections for files no well-formed writer would make.
namespace talvok::asset_writer {

struct ParDef {
  kelprun::u16 kind = 0;
  kelprun::u16 group = 0;
  kelprun::u16 emitter_life = 0;
  kelprun::u16 particle_life = 30;
  kelprun::u32 flags = 0;
  float gravity = 0.0f;
  float drag = 1.0f;
  float direction[3] = {0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  float spread = 0.0f;
  float rate = -1.0f;
  float size = 1.0f;
  float shape[3] = {0.0f, 0.0f, 0.0f};
  std::vector<kelprun::u8> program;
};

struct ParGroup {
  kelprun::u32 cells = 1;
  kelprun::u32 env_colour = 0xFFFFFF;
  kelprun::u16 flagged = 0;
};

// Layout 0: definitions 0 .. n-1; layouts 0x40-0x43: definitions first .. first+n-1, a
// missing one written as offset 0.
struct ParPtl {
  kelprun::u16 layout = 0;
  kelprun::u16 slot = 0;
  kelprun::u32 first = 0;
  std::vector<std::optional<ParDef>> defs;
};

struct ParSection {
  std::string name;  // at most 7 characters
  std::vector<kelprun::u8> data;
};

std::vector<kelprun::u8> write_ptl_section(const ParPtl& ptl);
// Group i is texture "1%03d" of the set's dictionary; a missing one is offset 0.
std::vector<kelprun::u8> write_txg_section(const std::vector<std::optional<ParGroup>>& groups);
std::vector<kelprun::u8> write_ref_section(const std::vector<kelprun::u32>& definitions);
// The container: the section count, 12 zero bytes, then each section's head (a zero word,
// its size, its name) and data padded to 16 bytes.
std::vector<kelprun::u8> write_par(const std::vector<ParSection>& sections);

// The extra per-group table: entry 0 unused, entry 1 + g the offset of group g's list (0 for
// none), each list a count and its offsets, all relative to the table's start.
std::vector<kelprun::u8> write_extra_table(const std::vector<std::optional<std::vector<kelprun::u32>>>& groups);

// Batch specs {capacity, flags} as the batch builder reads them.
std::vector<kelprun::u8> write_batch_specs(const std::vector<std::pair<kelprun::i32, kelprun::u32>>& specs);

}  // namespace talvok::asset_writer
