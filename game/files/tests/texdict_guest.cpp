/*
 * Runs the recompiled texture dictionary code from the host: each wrapper places its strings or
 * file bytes in guest memory, calls one guest symbol and returns the result register's value as a
 * number or guest address. The guest's heap, slot table and caches live on between calls, so start
 * must come before open, and open before anything that loads by name. Addresses handed out stay
 * guest addresses; word, text, item and items turn them into host values. Input areas are fixed
 * and reused, so a later call overwrites what an earlier one placed there.
 */
#include "texdict_guest.h"

#include <stdexcept>

#include "support/clock_at_zero.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace texdict_test {

namespace symbols = recompiled_game_texdict_calls::symbols;

std::vector<u8> plain_picture(kelprun::u16 side, u8 shade) {
  // Four bytes a pixel all hold the shade, alpha included: a side of 8 gives 8 * 8 * 4 = 256
  // bytes.
  talvok::asset_writer::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = side;
  plane.pixels = {std::vector<u8>(std::size_t{side} * side * 4, shade)};
  return talvok::asset_writer::write_gim({{plane, std::nullopt, {}}});
}

TexDictGuest::TexDictGuest() : guest_(game_texdict_calls_program()) {}

u32 TexDictGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  // A guest that stops raises an exception carrying the runtime's error text, so a returned 0 is
  // the guest's own answer and wrappers that drop the result still fail loudly.
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

void TexDictGuest::reset(const Files& files, u32 heap_bytes) {
  start(heap_bytes);
  open(files);
}

void TexDictGuest::start(u32 heap_bytes) {
  // Kept for open, which measures the pack against the heap size chosen here.
  heap_bytes_ = heap_bytes;
  call(symbols::sym_texdict_setup, {0, 0, heap_bytes});
}

void TexDictGuest::open(const Files& files) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (const auto& [path, bytes] : files) members.push_back({path, std::string(bytes.begin(), bytes.end()), false});
  const std::string pack = talvok::disc_writer::write_fpk(members);
  // The pack must stay in the lower half of the input area, since model files and texture chunks
  // go into the upper half. It must also fit a quarter of the heap: with the default 8 MiB, at
  // most 2 MiB.
  if (pack.size() > GuestCall::kInputBytes / 2 || pack.size() > heap_bytes_ / 4) {
    throw std::runtime_error("the test pack is too large");
  }
  const u32 at = guest_.put(0, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
  // The result is read as signed, so zero and negative values both count as a failed open.
  if (static_cast<int>(call(symbols::sym_texdict_open, {at, static_cast<u32>(pack.size())})) <= 0) {
    throw std::runtime_error("the test pack did not open");
  }
}

u32 TexDictGuest::put_string(const std::string& text, u32 slot) {
  const std::string bytes = text + std::string(1, '\0');
  // put takes an offset into the input area, hence the subtraction of its base. Slots are 0x400
  // bytes apart, room for 1023 characters and the terminator. Callers here all use slot 0, so each
  // call's name replaces the one before, and a call with two strings would need a second slot.
  return guest_.put(kStrings - GuestCall::kInput + slot * 0x400, {reinterpret_cast<const u8*>(bytes.data()), bytes.size()});
}

u32 TexDictGuest::load_file(const std::string& path, u32 flags) { return call(symbols::sym_TexDictLoadFile, {put_string(path), flags}); }
u32 TexDictGuest::load(const std::string& name, u32 flags) { return call(symbols::sym_TexDictLoad, {put_string(name), flags}); }
u32 TexDictGuest::load_entry(const std::string& name, u32 flags) { return call(symbols::sym_TexDictLoadEntry, {put_string(name), flags}); }
int TexDictGuest::ui2d_pack(const std::string& name, u32 id) {
  constexpr u32 kList = GuestCall::kInput + 0x300000, kWords = 0x4000;
  return static_cast<int>(call(symbols::sym_texdict_ui2d_pack, {put_string(name), id, kList, kWords}));
}
u32 TexDictGuest::resource(const std::string& name, u32 flags) { return call(symbols::sym_find_resource, {put_string(name), flags}); }
int TexDictGuest::particles_load(u32 set) { return static_cast<int>(call(symbols::sym_EftDataLoad, {set})); }
u32 TexDictGuest::particles_group(u32 slot, u32 group) { return call(symbols::sym_EftDataSlotGroup, {slot, group}); }
int TexDictGuest::particles_run(const std::string& name, const std::vector<u8>& specs) {
  // The specs go 0x8000 bytes above the name's place, so that writing the name afterwards leaves
  // them intact; both must be in memory when the guest runs.
  const u32 at = guest_.put(kStrings - GuestCall::kInput + 0x8000, specs);
  return static_cast<int>(call(symbols::sym_texdict_particles_run, {put_string(name), at}));
}
void TexDictGuest::effects_setup() {
  test_support::register_clock_at_zero(guest_.runtime());
  call(symbols::sym_texdict_effects_setup, {});
}
int TexDictGuest::particles_sim(const std::string& name, const std::vector<u8>& specs) {
  const u32 at = guest_.put(kStrings - GuestCall::kInput + 0x8000, specs);
  return static_cast<int>(call(symbols::sym_texdict_particles_sim, {put_string(name), at}));
}
u32 TexDictGuest::res_set_acquire(int id) { return call(symbols::sym_EftResSetAcquire, {static_cast<u32>(id)}); }
void TexDictGuest::res_set_load(u32 set, u32 n, const std::string& name) {
  call(symbols::sym_EftResSetLoad, {set, n, put_string(name)});
}
void TexDictGuest::res_set_release(int id) { call(symbols::sym_EftResSetRelease, {static_cast<u32>(id)}); }
u32 TexDictGuest::res_dict(int id, u32 n) { return call(symbols::sym_EftResDict, {static_cast<u32>(id), n}); }
u32 TexDictGuest::res_tex_find(int id, u32 n, const std::string& name) {
  return call(symbols::sym_EftResTexFind, {static_cast<u32>(id), n, put_string(name)});
}
u32 TexDictGuest::res_tex_entry(int id, u32 n, int k) {
  return call(symbols::sym_EftResTexEntry, {static_cast<u32>(id), n, static_cast<u32>(k)});
}
void TexDictGuest::res_sets_clear() { call(symbols::sym_EftResSetsClear, {}); }
u32 TexDictGuest::last() { return call(symbols::sym_TexDictLast, {}); }
u32 TexDictGuest::find(const std::string& name, u32 dict) { return call(symbols::sym_TexDictFind, {put_string(name), dict}); }
// A negative n goes over as its two's complement bits, -1 as 0xFFFFFFFF, so the guest's own range
// check is what gets tested.
u32 TexDictGuest::entry(u32 dict, int n) { return call(symbols::sym_TexDictEntry, {dict, static_cast<u32>(n)}); }
int TexDictGuest::free(u32 dict, int counted) { return static_cast<int>(call(symbols::sym_TexDictFree, {dict, static_cast<u32>(counted)})); }
int TexDictGuest::create_blank(u32 width, u32 height, u32 flags) {
  return static_cast<int>(call(symbols::sym_TexCreateBlank, {width, height, flags}));
}
u32 TexDictGuest::slot_texture(const std::string* name, int index) {
  // No name is passed as address 0, which makes the guest look up by index; an empty string is
  // different, as it is written out and has an address.
  return call(symbols::sym_TexSlotTexture, {name != nullptr ? put_string(*name) : 0u, static_cast<u32>(index)});
}
u32 TexDictGuest::slot_pair(const std::string* name, int index) {
  return call(symbols::sym_TexSlotPair, {name != nullptr ? put_string(*name) : 0u, static_cast<u32>(index)});
}
int TexDictGuest::slot_alloc() { return static_cast<int>(call(symbols::sym_TexSlotAlloc, {})); }
void TexDictGuest::prepare(u32 dict, int mode) { call(symbols::sym_texdict_prepare, {dict, static_cast<u32>(mode)}); }
void TexDictGuest::release_entry(u32 entry) { call(symbols::sym_texdict_release_entry, {entry}); }
u32 TexDictGuest::heap_used() { return call(symbols::sym_texdict_heap_used, {}); }
int TexDictGuest::image_blocks(u32 slot) { return static_cast<int>(call(symbols::sym_texdict_image_blocks, {slot})); }
u32 TexDictGuest::slots_used() { return call(symbols::sym_texdict_slots_used, {}); }

// The files lie above the pack, one region per instance.
u32 TexDictGuest::instance(u32 n, const std::vector<u8>& gmo) {
  // The regions are 0x40000 bytes apart, so a larger file for instance 0 would run into that of
  // instance 1. Only the region wraps at two; n itself reaches the guest unchanged.
  const u32 at = guest_.put(GuestCall::kInputBytes / 2 + (n & 1) * 0x40000, gmo);
  return call(symbols::sym_texdict_instance, {n, at, static_cast<u32>(gmo.size())});
}
void TexDictGuest::bind(u32 instance, u32 dict) { call(symbols::sym_ModelBindTextures, {instance, dict}); }
void TexDictGuest::copy_ids(u32 to, u32 from) { call(symbols::sym_ModelCopyTexIds, {to, from}); }
u32 TexDictGuest::model_image(u32 instance, int n) {
  // The last argument picks the answer: 0 for the bound image's address, 1 for its reference
  // count.
  return call(symbols::sym_texdict_model_image, {instance, static_cast<u32>(n), 0});
}
u32 TexDictGuest::model_image_refs(u32 instance, int n) {
  return call(symbols::sym_texdict_model_image, {instance, static_cast<u32>(n), 1});
}
void TexDictGuest::release_instance(u32 instance) { call(symbols::sym_texdict_instance_release, {instance}); }
std::string TexDictGuest::texture_name(const std::vector<u8>& chunk) {
  // Above both instance regions, so reading a name does not disturb a loaded model's file.
  const u32 at = guest_.put(GuestCall::kInputBytes / 2 + 0x80000, chunk);
  // A null result reads as an empty string, so a missing name and an empty one look the same to
  // the caller.
  return text(call(symbols::sym_GmoTextureName, {at}));
}

// Two loads: the dictionary's first word points to a header, and the header's first word is the
// count. The dictionary must not be null.
u32 TexDictGuest::count(u32 dict) { return word(word(dict)); }

std::string TexDictGuest::text(u32 address, u32 limit) {
  std::string out;
  // Address 0 gives an empty string, and a text without a terminator is cut after limit
  // characters.
  for (u32 i = 0; address != 0 && i < limit; ++i) {
    const char c = static_cast<char>(guest_.runtime().memory.load8(address + i));
    if (c == '\0') break;
    out += c;
  }
  return out;
}

std::vector<u8> TexDictGuest::read(u32 address, u32 bytes) {
  std::vector<u8> out(bytes);
  guest_.runtime().memory.copy_out(address, out);
  return out;
}

Item TexDictGuest::item(u32 address) {
  // An item is five words, the last a pointer to its name. The slot is read as signed, so
  // 0xFFFFFFFF becomes -1, no slot. The result is a copy that does not follow later changes in the
  // guest.
  return {word(address), word(address + 4), word(address + 8), static_cast<int>(word(address + 12)),
          text(word(address + 16))};
}

std::vector<Item> TexDictGuest::items(u32 dict) {
  std::vector<Item> out;
  const u32 first = word(dict + 4);
  // Items lie in one array at the dictionary's second word, 20 bytes each: item 2 starts 40 bytes
  // in.
  for (u32 i = 0; i < count(dict); ++i) out.push_back(item(first + 20 * i));
  return out;
}

}  // namespace texdict_test
