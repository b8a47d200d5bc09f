/*
 * Replaces textures by picture files named after their keys or listed in textures.ini, and dumps
 * textures to disk on request. One TextureListState holds it all: textures_setup fills it once
 * from the settings and the environment, and read_textures_ini rebuilds the table of files.
 * Pictures are decoded only when a texture asks for them, then kept in a PictureMemory, while keys
 * whose file failed are remembered so as not to be tried at each use. A reload is requested by a
 * flag, taken by the renderer's hook and then carried out by reload_textures.
 */
#include "talvok/texture_mods/texture_list.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "kelprun/env.h"
#include "list/texture_list_file.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "talvok/mods/program_folder.h"
#include "talvok/texture_mods/picture_file.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_mods_settings.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

namespace {

// The largest textures.ini read.
constexpr std::size_t kListFileLimit = std::size_t{16} << 20;
constexpr i32 kLargestScale = 32;

// Held by pointer so that a reset can put a new record in place of the old one; references from
// texture_list() taken before a reset must not be used after it.
std::unique_ptr<TextureListState>& list_record() {
  static std::unique_ptr<TextureListState> record = std::make_unique<TextureListState>();
  return record;
}

void log_picture_refused(const fs::path& file, const RgbaPicture& p, i32 width, i32 height) {
  std::cout << "[textures] " << narrow_text(file.filename()) << " is " << p.width << "x" << p.height
            << ", not 1 to 32 times the texture's " << width << "x" << height << " in both directions; left out\n";
}

// Accepts one whole scale, 1 to 32, in both directions. For a 64x32 texture, 128x64 fits at scale
// 2, but 128x32 does not, as its height would have to be 64. The product is taken in 64 bits so
// that it cannot overflow.
bool fits(const RgbaPicture& p, i32 width, i32 height) {
  if (width <= 0 || height <= 0 || p.width % width != 0) return false;
  const i32 scale = p.width / width;
  return scale >= 1 && scale <= kLargestScale && p.height == static_cast<kelprun::i64>(scale) * height;
}

}  // namespace

TextureListState& texture_list() { return *list_record(); }
void reset_texture_list() { list_record() = std::make_unique<TextureListState>(); }

void textures_setup() {
  TextureListState& s = texture_list();
  if (s.set_up) return;
  s.set_up = true;
  // Kept apart from `replace` because it outranks the setting: set_custom_textures cannot turn
  // replacement on while this is set.
  s.switched_off = kelprun::env_begins_with("TALVOK_TEXTURES", '0');
  if (s.switched_off || !custom_textures_on()) s.replace = false;
  if (kelprun::env_begins_with("TALVOK_DUMP_TEXTURES", '1')) s.dump = true;
  if (kelprun::env_begins_with("TALVOK_TEXTURE_LINEAR", '0')) s.linear = false;
  const std::optional<std::string_view> dir = kelprun::env_value("TALVOK_TEXTURE_DIR");
  // An empty variable counts as unset and gives the default folder without a message.
  std::optional<fs::path> named = dir && !dir->empty() ? utf8_path(*dir) : std::nullopt;
  if (dir && !dir->empty() && !named) {
    std::cout << "[textures] TALVOK_TEXTURE_DIR is not UTF-8; the default folder is used\n";
  }
  s.folder = named ? *named : program_folder() / "mods" / "textures";
  if (s.replace) read_textures_ini();
  if (!s.replace && !s.dump) return;
  std::cout << "[textures] " << s.replacements.size() << " replacement(s) in " << narrow_text(s.folder);
  if (!s.replace) std::cout << " (replacement off)";
  if (s.dump) std::cout << "; dumping new textures to dump/";
  std::cout << "\n";
}

// Starts over completely: decoded pictures are dropped and failed files get another chance, so
// edited pictures show up after a reload.
void read_textures_ini() {
  TextureListState& s = texture_list();
  s.replacements.clear();
  s.pictures.clear();
  s.failed.clear();
  // The folder goes first so that a textures.ini line for the same key overrides the file found by
  // its name.
  scan_texture_folder(s.folder, s.replacements);
  if (const std::optional<std::string> text = read_mod_file(s.folder / "textures.ini", kListFileLimit)) {
    read_texture_list_text(s.folder, *text, s.replacements);
  }
}

bool textures_active() {
  textures_setup();
  const TextureListState& s = texture_list();
  // Dumping keeps this true with an empty list, as textures must still be offered to dump_texture.
  return (s.replace && !s.replacements.empty()) || s.dump;
}

// Returns nothing for a key that is not listed, has failed or whose picture does not fit. The
// pointer belongs to the picture memory and may end when a later picture needs the room.
const RgbaPicture* find_texture_replacement(u64 key, i32 width, i32 height) {
  TextureListState& s = texture_list();
  const auto entry = s.replacements.find(key);
  if (!s.replace || entry == s.replacements.end() || s.failed.contains(key)) return nullptr;
  // The size is checked again because it comes from the caller, not from the memory. A misfit here
  // does not mark the key as failed.
  if (const RgbaPicture* held = s.pictures.find(key)) return fits(*held, width, height) ? held : nullptr;
  // Asked before keep(), which records the key and would make the answer true.
  const bool decoded_before = s.pictures.held_before(key);
  RgbaPicture picture;
  if (!decode_picture_file(entry->second, picture)) {
    std::cout << "[textures] " << narrow_text(entry->second) << " could not be read as a picture; left out\n";
    s.failed.insert(key);
    return nullptr;
  }
  if (!fits(picture, width, height)) {
    log_picture_refused(entry->second, picture, width, height);
    // Marks the key until read_textures_ini clears the set, so the file is decoded and the refusal
    // logged just once.
    s.failed.insert(key);
    return nullptr;
  }
  // A picture dropped for room and decoded again is not announced twice.
  if (!decoded_before) {
    std::cout << "[textures] " << format_key16(key) << " (" << width << "x" << height << ") replaced by "
              << narrow_text(entry->second.filename()) << ", " << picture.width / width << "x\n";
  }
  return s.pictures.keep(key, std::move(picture));
}

void dump_texture(u64 key, std::span<const u32> pixels, i32 width, i32 height, u32 address, u32 format, u32 clut,
                  u64 frame) {
  TextureListState& s = texture_list();
  const auto& online = texture_mods_inputs().online_versus_active;
  // The hook may be unset, in which case dumping goes on; when set, it stops dumps during an
  // online match.
  if (!s.dump || (online && online())) return;
  // The key is noted before the disk is touched, so a texture that keeps coming back costs one
  // file check.
  if (!s.dumped.insert(key).second) return;
  const fs::path folder = s.folder / "dump";
  const std::string name = format_key16(key);
  std::error_code error;
  // Anything already there (an earlier run's dump) is kept; so is a path that cannot be looked at.
  if (fs::symlink_status(folder / (name + ".png"), error).type() != fs::file_type::not_found) return;
  fs::create_directories(folder, error);
  const auto bytes = std::as_bytes(pixels);
  if (!write_png_rgba(folder / (name + ".png"), {reinterpret_cast<const kelprun::u8*>(bytes.data()), bytes.size()},
                      width, height)) {
    return;
  }
  ++s.dump_count;
  char line[160];
  std::snprintf(line, sizeof line, "%s %dx%d format %u address %08X clut %08X frame %llu\n", name.c_str(), width,
                height, format, address, clut, static_cast<unsigned long long>(frame));
  // Opened for appending, so entries from earlier runs stay.
  std::ofstream(folder / "dump.log", std::ios::app | std::ios::binary) << line;
}

// Counts pictures written, not textures seen: one whose file was already there adds nothing.
u64 textures_dumped() { return texture_list().dump_count; }
bool texture_linear() { return texture_list().linear; }

void request_texture_reload() { texture_list().reload_requested.exchange(true); }
// Reads and clears the flag in one step, so several requests made before this call lead to one
// reload.
bool take_texture_reload() { return texture_list().reload_requested.exchange(false); }

// Packs are loaded again even when the list's replacement is off; in that case the list stays as
// it was.
void reload_textures() {
  textures_setup();
  TextureListState& s = texture_list();
  if (s.replace) read_textures_ini();
  load_texture_packs();
  std::cout << "[textures] reloaded: " << s.replacements.size() << " replacement(s) in " << narrow_text(s.folder)
            << "\n";
}

}  // namespace talvok
