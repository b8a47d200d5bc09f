#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game_texdict_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The texture dictionaries' guest entries for host tests, the fuzzer and the benchmark: a
// pack of files in, dictionaries, items and slots out.
namespace texdict_test {

using kelprun::u32;
using kelprun::u8;

// A square GIM picture (8888) of one shade.
std::vector<u8> plain_picture(kelprun::u16 side, u8 shade);

// An item as the guest holds it.
struct Item {
  u32 texture, word, image;
  int slot;
  std::string name;
};

class TexDictGuest {
 public:
  static constexpr u32 kResVram = 0x4000000;

  TexDictGuest();
  static constexpr u32 kHeapBytes = 8u << 20;
  using Files = std::vector<std::pair<std::string, std::vector<u8>>>;
  // A fresh heap (of `heap_bytes`, a quarter of it the file bank), slot table and cache with a
  // pack of these files (path, bytes) open: start, then open.
  void reset(const Files& files, u32 heap_bytes = kHeapBytes);
  void start(u32 heap_bytes = kHeapBytes);
  void open(const Files& files);
  u32 load_file(const std::string& path, u32 flags = 0);
  u32 load(const std::string& name, u32 flags = 0);        // TexDictLoad
  u32 load_entry(const std::string& name, u32 flags = 0);  // TexDictLoadEntry
  u32 last();
  u32 find(const std::string& name, u32 dict);
  u32 entry(u32 dict, int n);
  int free(u32 dict, int counted);
  int create_blank(u32 width, u32 height, u32 flags);
  u32 slot_texture(const std::string* name, int index);
  u32 slot_pair(const std::string* name, int index);
  int slot_alloc();
  void prepare(u32 dict, int mode);
  void release_entry(u32 entry);
  u32 count(u32 dict);
  Item item(u32 address);
  std::vector<Item> items(u32 dict);
  u32 heap_used();
  int image_blocks(u32 slot);
  u32 slots_used();
  // A model instance (0 or 1) of a GMO file, binding and copying its textures.
  u32 instance(u32 n, const std::vector<u8>& gmo);
  void bind(u32 instance, u32 dict);
  void copy_ids(u32 to, u32 from);
  u32 model_image(u32 instance, int n);
  u32 model_image_refs(u32 instance, int n);
  void release_instance(u32 instance);
  std::string texture_name(const std::vector<u8>& chunk);
  std::string text(u32 address, u32 limit = 64);
  std::vector<u8> read(u32 address, u32 bytes);
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  // texdict_ui2d_pack: the 2D layer's pack of the dictionary name registered under `id`, its
  // pictures bound and the pack released.
  int ui2d_pack(const std::string& name, u32 id);
  GuestCall& guest() { return guest_; }
  // find_resource; an effect data set's EftDataLoad and the group record of a slot's group.
  u32 resource(const std::string& name, u32 flags);
  int particles_load(u32 set);
  u32 particles_group(u32 slot, u32 group);
  // texdict_particles_run: the set loaded, bound, batched by `specs` (bytes of {capacity,
  // flags} pairs) and released; its slot or -1.
  int particles_run(const std::string& name, const std::vector<u8>& specs);
  // texdict_effects_setup once, then texdict_particles_sim: the set's emitters run for 60
  // frames of the manager and its passes, and everything is stopped and released.
  void effects_setup();
  int particles_sim(const std::string& name, const std::vector<u8>& specs);
  // The effects' resource sets of dictionaries.
  u32 res_set_acquire(int id);
  void res_set_load(u32 set, u32 n, const std::string& name);
  void res_set_release(int id);
  u32 res_dict(int id, u32 n);
  u32 res_tex_find(int id, u32 n, const std::string& name);
  u32 res_tex_entry(int id, u32 n, int k);
  void res_sets_clear();

 private:
  static constexpr u32 kStrings = GuestCall::kInput + 0x3F0000;
  u32 put_string(const std::string& text, u32 slot = 0);
  u32 call(u32 function, std::initializer_list<u32> args);
  GuestCall guest_;
  u32 heap_bytes_ = kHeapBytes;
};

}  // namespace texdict_test
