#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One picture of the game's disc, with the fighter (or "hud") that owns it.
struct CatalogPicture {
  std::string owner;        // character code, or "hud"
  kelprun::i32 colour = 0;  // costume colour 0 to 3; -1 for every colour of the owner
  kelprun::i32 region = 0;  // 1 to 4 for a fighter's picture, HUD category 0 to 2 for "hud"
  std::string name;         // in its picture set, at most 16 characters
  std::string entry_path;   // the .ttd entry's name in its pack
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  kelprun::i32 bits = 0;             // 4 or 8 index bits a pixel
  std::vector<kelprun::u8> indices;  // width x height, row-major
  std::vector<kelprun::u32> palette;  // 0xAABBGGRR in stored order
  bool full_palette = false;          // exactly 256 colours
};

using CatalogPictureRef = std::reference_wrapper<const CatalogPicture>;

// A texture seen in play that the disc pictures gave owners, under its pack key.
struct CatalogEntry {
  kelprun::u32 address_part = 0;
  kelprun::u32 hash = 0;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  std::vector<kelprun::u32> pixels;
  std::vector<CatalogPictureRef> owners;  // the first is the primary owner
};

// A (code, colour) pair.
using CatalogOwner = std::pair<std::string, kelprun::i32>;

// The catalog's one record: process-wide, grown during the run and never emptied (a reload
// of the packs leaves it alone). Main host thread only.
struct TextureCatalogState {
  std::deque<CatalogPicture> pictures;  // stable element addresses
  std::unordered_map<kelprun::u64, std::vector<const CatalogPicture*>> patch_index;
  // (pow2 height, pow2 width, bits) -> the distinct (width, height) seen, in insertion order.
  std::map<std::tuple<kelprun::i32, kelprun::i32, kelprun::i32>, std::vector<std::pair<kelprun::i32, kelprun::i32>>>
      size_index;
  std::vector<CatalogOwner> loaded_fighters;  // at most 4, the newest last
  std::set<std::string> learned_costumes;     // "<code>/<colour>" with "l" for costumes 4 and up
  bool common_pictures = false;
  std::unordered_map<kelprun::u64, CatalogEntry> entries;  // (address_part << 32) | hash
  std::map<kelprun::u32, CatalogOwner> address_memory;     // at most 4096 addresses
  std::size_t entries_created = 0;
};

TextureCatalogState& texture_catalog();
// An empty catalog, as at program start (tests).
void reset_texture_catalog();

// Region and HUD category names of the exports and the menu pages.
const char* region_folder_name(kelprun::i32 region);
const char* region_display_name(kelprun::i32 region);
const char* export_region_title(kelprun::i32 category);
// A HUD category's folder word in the exports.
const char* hud_folder_name(kelprun::i32 category);

// The region of a fighter's picture by its entry's path and its name: 1 to 4.
kelprun::i32 texture_region(const std::string& entry_path, const std::string& picture_name);

// XXH64 (seed 0x5EED) of the bits, width and height and the picture's rows packed as a GE
// texture of that depth.
kelprun::u64 catalog_patch_key(kelprun::i32 bits, kelprun::i32 width, kelprun::i32 height, const kelprun::u8* bytes,
                               std::size_t count);
// A picture's rows so packed; with the swap, bits 3 and 4 of every index swapped first.
std::vector<kelprun::u8> catalog_picture_bytes(const CatalogPicture& picture, bool swap_bits_3_and_4);
// An index with bits 3 and 4 swapped (how a full palette lies in the GE's CLUT).
inline kelprun::u8 swap_index_bits_3_and_4(kelprun::u8 i) {
  return static_cast<kelprun::u8>(((i >> 1) & 8) | ((i & 8) << 1) | (i & 0xE7));
}

// Adds every usable TIM2 picture of one .ttd picture set; gives the number added.
std::size_t catalog_ttd_entries(const std::string& entry_name, const std::vector<kelprun::u8>& bytes,
                                const std::string& owner, kelprun::i32 colour, kelprun::i32 region,
                                bool region_given);

// Learns one fighter's costume from its pack on the disc (once per costume key), and the
// common HUD and effect pictures with the first of them. The fighter-model hook calls it.
void catalog_costume(kelprun::Runtime& runtime, kelprun::i32 fighter_id, kelprun::u32 costume);
// The battle HUD and common effect pictures; once a run.
void catalog_common_pictures(kelprun::Runtime& runtime);

// The code of fighter 1 to 96 from the game's code table; empty when it cannot be read.
std::string fighter_code(kelprun::Runtime& runtime, kelprun::i32 fighter_id);
// The roster name, else a lobby face's name, else the code in upper case.
std::string catalog_display_name(const std::string& code);

}  // namespace talvok
