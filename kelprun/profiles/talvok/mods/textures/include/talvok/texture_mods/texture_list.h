#pragma once
#include <atomic>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/texture_mods/picture_memory.h"

namespace talvok {

// The texture replacement list: pictures in one folder named by the content key of the
// texture they replace (by textures.ini lines or by their own names), and the dump of every
// new texture as a PNG named by its key. Emulation thread only, but for the reload request.
struct TextureListState {
  bool set_up = false;
  bool replace = true;
  bool switched_off = false;  // TALVOK_TEXTURES began with 0: no setting turns replacement on
  bool dump = false;
  bool linear = true;  // replacements of scale 2 or more sampled bilinear
  std::filesystem::path folder;
  std::unordered_map<kelprun::u64, std::filesystem::path> replacements;
  PictureMemory pictures;
  std::unordered_set<kelprun::u64> failed;  // until the list is read again
  std::unordered_set<kelprun::u64> dumped;  // for the whole run
  kelprun::u64 dump_count = 0;
  std::atomic<bool> reload_requested{false};
};

TextureListState& texture_list();
// A fresh list, as at program start (tests).
void reset_texture_list();

// The list's start: its switches (TALVOK_TEXTURES, TALVOK_DUMP_TEXTURES,
// TALVOK_TEXTURE_LINEAR, the custom_textures setting), its folder (TALVOK_TEXTURE_DIR, else
// mods/textures beside the program) and its first reading; once.
void textures_setup();
// Reads the folder's pictures and textures.ini anew (the failures forgotten, not the dumps).
void read_textures_ini();
// Whether the decoder should ask the list or offer it dumps.
bool textures_active();
// The list's picture for a texture of this size: 1 to 32 times it in both directions. The
// pointer is read before the next lookup.
const RgbaPicture* find_texture_replacement(kelprun::u64 key, kelprun::i32 width, kelprun::i32 height);
// The first time a key is seen (outside online versus play): its PNG and a dump.log line.
void dump_texture(kelprun::u64 key, std::span<const kelprun::u32> pixels, kelprun::i32 width, kelprun::i32 height,
                  kelprun::u32 address, kelprun::u32 format, kelprun::u32 clut, kelprun::u64 frame);
kelprun::u64 textures_dumped();
bool texture_linear();

// Any thread: a reload at the next texture decode.
void request_texture_reload();
bool take_texture_reload();
// The list read again (when replacement is on) and the packs, with the reloaded line.
void reload_textures();

}  // namespace talvok
