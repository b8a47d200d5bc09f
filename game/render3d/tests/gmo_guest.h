/*
 * Declares host structs that a raw copy of guest memory can fill, and the class that runs the
 * guest and makes those copies. The struct members are 4-byte values or arrays of them, so the
 * compiler adds no padding and a member's offset is the sum of the sizes before it. A pointer
 * member is a plain u32: follow it with word(), read() or another record(), never as a host
 * pointer.
 */
#pragma once
#include <array>
#include <cstring>
#include <vector>

#include "game_gmo_calls_program.h"
#include "kelprun/types.h"
#include "guest/gmo_call_codes.h"
#include "support/guest_call.h"

// The model library's guest entries for host tests and the fuzzer: files in, the loaded
// records read back through mirrors of their guest layout (pointers as guest addresses).
namespace gmo_test {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// Twelve bytes at the start of the records that carry it; Mesh and Layer have none.
struct Link {
  u32 owned, next, owner;
};

struct Model {
  Link link;
  i32 refs;
  u32 flags;
  // These five are addresses of arrays of record addresses, with their lengths in the counts
  // below. The second bone's address is the word at bones + 4.
  u32 bones, parts, materials, textures, motions;
  i32 bone_count, part_count, material_count, texture_count, motion_count;
  i32 motion_index;
  float motion_frame;
  u32 state_bits, lock_mask, group_state_mask, draw_options, mesh_group_mask, colour;
  float patch_factor;
  u32 extra, extra_bytes;
  std::array<float, 16> root;
  std::array<float, 3> bounds_min, bounds_max;
  std::array<float, 16> vertex_offset;
  std::array<float, 4> uv;
};

struct Bone {
  Link link;
  // Address of another Bone record, which the load test expects to hold the same rotation and
  // flags as this one after loading.
  u32 rest;
  i32 refs;
  u32 flags;
  u32 draw_parts, morph_weights, blend_bones, blend_matrices;
  i32 draw_part_count, morph_count, blend_bone_count, blend_matrix_count;
  // An index into the model's bones, not an address; -1 means no parent.
  i32 parent;
  u32 visibility;
  float morph_index;
  u32 colour, draw_late, animated;
  std::array<float, 5> weights;
  std::array<float, 3> pivot, translation;
  std::array<float, 4> rotation;
  std::array<float, 3> scale;
  std::array<float, 16> local, world;
  std::array<float, 3> pending_scale;
  u32 model;
};

struct Mesh {
  u32 chunk;
  i32 refs;
  u32 flags, list;
  i32 material;
  u32 subset;
  i32 subset_count;
  u32 bounds;
  i32 bounds_count;
  u32 lock_mask, state_bits, group_mask;
  std::array<float, 2> divisions;
};

struct Part {
  Link link;
  u32 chunk;
  i32 refs;
  u32 video, meshes, arrays;
  i32 mesh_count, array_count;
};

struct Layer {
  u32 rest;
  i32 refs;
  u32 flags, preset, equation, source, destination, lock_mask, state_bits;
  i32 texture;
  u32 diffuse_source, specular_source, ambient_source, projection_mode, projection;
  std::array<float, 4> uv;
};

struct Material {
  Link link;
  u32 rest;
  i32 refs;
  u32 flags;
  // Held in the record itself, unlike the model's arrays: a ninth entry would fall on layer_count
  // and a tenth on lock_mask.
  std::array<u32, 8> layers;
  i32 layer_count;
  u32 lock_mask, state_bits;
  std::array<u32, 6> colours;
  float specular_power, value_a, value_b;
  u32 animated;
  std::array<float, 5> weights;
};

struct Texture {
  Link link;
  u32 image;
  i32 refs;
};

struct Motion {
  Link link;
  u32 chunk;
  i32 refs;
  u32 channels, curves;
  i32 channel_count, curve_count;
  std::array<u32, 2> frame_range;
  u32 frame_rate, value, state;
};

class GmoGuest {
 public:
  static constexpr u32 kHeapBytes = 6u << 20;
  // Slots as gmo_slot_blocks numbers them: the model's three, then the image library's.
  static constexpr u32 kSlots = 6;

  GmoGuest();
  void reset(u32 heap_bytes = kHeapBytes);
  // The file at the input area; the new model, 0 when refused. `size` 0 passes the file's.
  u32 load(const std::vector<u8>& file, int n = 0);
  u32 load_sized(const std::vector<u8>& file, u32 size, int n = 0);
  u32 input_address() const { return GuestCall::kInput; }
  void release(u32 model);
  u32 clone(u32 model, u32 flags);
  int prepare(u32 model, u32 flags);
  void unprepare(u32 model, u32 flags);
  u32 find_model(const std::vector<u8>& file, int n);
  u32 find_child(u32 chunk, int type, int n);
  int count_children(u32 chunk, int type);
  int slot_blocks(u32 slot);
  u32 heap_used();
  void heap_check();
  u32 record_size(u32 kind);
  // An arena of slot `slot` (numbered as slot_blocks); true when made.
  bool add_arena(u32 slot, u32 bytes, u32 alignment);
  // The accessor `what` (GmoAccess) of the object.
  u32 access(GmoAccess what, u32 object, int index = 0);
  void set(GmoSetter what, u32 model, u32 a, u32 b = 0);

  // T must be trivially copyable, as memcpy overwrites its bytes. The result is a snapshot, so
  // read the record again after a guest call that may change it.
  template <typename T>
  T record(u32 address) {
    T out;
    std::vector<u8> bytes = read(address, sizeof out);
    std::memcpy(&out, bytes.data(), sizeof out);
    return out;
  }
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  std::vector<u8> read(u32 address, u32 bytes);
  GuestCall& guest() { return guest_; }

 private:
  u32 call(u32 function, std::initializer_list<u32> args);
  GuestCall guest_;
};

}  // namespace gmo_test
