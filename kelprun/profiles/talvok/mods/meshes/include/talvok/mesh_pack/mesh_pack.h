#pragma once
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kelprun/types.h"
#include "talvok/mesh_pack/mesh_pack_mesh.h"

namespace talvok {

// What the draw handler passes with a strip offered to the dump.
struct DumpInfo {
  kelprun::i32 weight_count = 0;
  kelprun::u64 texture_key = 0;  // 0: none
  kelprun::u32 format = 0;       // the vertex type word's 24 bits
  kelprun::u32 vertex_address = 0;
  kelprun::u64 frame = 0;
  kelprun::u32 ordinal = 0;  // the strip's place in its frame
  kelprun::u32 state_signature = 0;
  std::array<float, 96> bones{};  // the 8 GE bone matrices
  std::array<float, 12> world{};
};

// A strip dumped in the frame being collected, for that frame's group dump.
struct DumpedStrip {
  kelprun::u64 key = 0;
  MeshPackMesh strip;
  DumpInfo info;  // its bones: the first weight_count are the strip's own
};

// Where a strip hidden by a group belongs: its group's anchor and its place in the group
// (1 for the first suppressed strip; the anchor itself is part 0).
struct SuppressedStrip {
  kelprun::u64 anchor = 0;
  kelprun::i32 part = 0;
};

// The mesh pack: the users' meshes named by the strip keys they replace, in one folder with
// its meshes.ini, and the groups of strips one mesh stands for. Emulation thread only, but for
// the reload request.
struct MeshPackState {
  bool set_up = false;
  bool replace = true;
  bool dump = false;
  kelprun::u64 dump_limit = 4000;
  std::filesystem::path folder;
  std::unordered_map<kelprun::u64, std::filesystem::path> replacements;
  std::unordered_map<kelprun::u64, std::unique_ptr<MeshPackMesh>> loaded;
  std::unordered_set<kelprun::u64> failed;  // until the tables are read again
  std::atomic<bool> reload_requested{false};
  std::unordered_map<kelprun::u64, std::vector<kelprun::u64>> groups;  // anchor -> suppressed, in file order
  std::unordered_map<kelprun::u64, SuppressedStrip> suppressed;
  std::unordered_map<kelprun::u64, std::string> group_names;
  std::unordered_map<kelprun::u64, std::vector<kelprun::u64>> group_textures;
  // The strips offered in the frame so far (their ordinals), counted from 0 in every frame.
  kelprun::u32 strip_ordinal = 0;
  kelprun::u64 ordinal_frame = ~kelprun::u64{0};
  // The dumps, for the whole run (a reload keeps them).
  std::unordered_set<kelprun::u64> dumped_keys;  // written, or found on disk
  std::unordered_map<kelprun::u64, kelprun::u64> seen_strips;  // key -> frame of its first sighting
  kelprun::u64 meshes_dumped = 0;
  std::vector<DumpedStrip> frame_strips;  // written in the frame being collected
  kelprun::u64 frame_strips_frame = 0;
  kelprun::i32 groups_written = 0;
  bool group_header_written = false;
};

MeshPackState& mesh_pack();
// A fresh pack, as at program start (tests).
void reset_mesh_pack();

// The pack's start, once: its switches (TALVOK_MESHES, TALVOK_DUMP_MESHES,
// TALVOK_DUMP_MESHES_MAX), its folder (TALVOK_MESH_DIR, else mods/meshes beside the program)
// and its first reading, with one line when replacing or dumping.
void meshes_setup();
// Reads the folder and meshes.ini anew: every loaded mesh and failure forgotten, the dumps
// kept.
void read_meshes_ini();
// The strip's replacement, read from its file the first time it is asked for; null when it
// has none or its file is refused. Valid until the next read_meshes_ini.
MeshPackMesh* load_mesh_file(kelprun::u64 key);

}  // namespace talvok
