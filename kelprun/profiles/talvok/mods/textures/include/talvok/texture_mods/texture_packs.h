#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kelprun/types.h"
#include "talvok/texture_mods/picture_memory.h"

namespace talvok {

// A texture's key in a pack: its address part (guest address, size and palette word) and the
// hash of its bytes by the pack's hash kind.
struct PackKey {
  kelprun::u64 address_part = 0;
  kelprun::u32 hash = 0;
  bool operator==(const PackKey&) const = default;
};

struct PackKeyHash {
  std::size_t operator()(const PackKey& k) const { return std::hash<kelprun::u64>()(k.address_part * 31 + k.hash); }
};

// One texture pack: a folder with its textures.ini and pictures.
struct TexturePack {
  std::filesystem::path folder;
  std::string name;            // relative to the packs folder; "textures" for the folder itself
  kelprun::i32 hash_kind = 0;  // 0 quick, 1 xxh32, 2 xxh64
  bool ignore_address = false;
  std::string character;      // lower-cased code of the one character it is for; empty: all
  kelprun::i32 costume = -1;  // 0 to 3, -1 any
  std::unordered_map<PackKey, std::string, PackKeyHash> textures;  // key -> file, relative, UTF-8
};

// The loaded packs and the pictures made from them.
struct TexturePacksState {
  bool set_up = false;
  bool loaded = false;
  bool switched_off = false;  // TALVOK_TEXTURES began with 0
  std::filesystem::path packs_folder;
  std::vector<TexturePack> packs;  // in search order
  kelprun::u64 pack_texture_total = 0;
  bool character_packs = false;
  bool hash_kinds_used[3] = {false, false, false};
  PictureMemoryOf<std::string> pack_pictures;  // by "<path>|<w>x<h>"
  std::unordered_set<std::string> failed_pictures;
};

TexturePacksState& texture_packs();
void reset_texture_packs();

void texture_packs_setup();
// Every pack read anew (the packs folder's own first, then its pack folders in path order).
void load_texture_packs();
void read_texture_pack(const std::filesystem::path& folder, bool scan_subfolders);
// Loads the packs on the first call; true when custom textures are on and a pack is loaded, or
// when the catalog holds pictures to learn from.
bool texture_packs_active();

std::string format_pack_key(kelprun::u64 address_part, kelprun::u32 hash);
// Up to 16 hexadecimal digits of address part, up to 8 of hash, then "_<mip level>".
bool parse_pack_key(std::string_view text, PackKey& key, kelprun::i32& mip_level);
// A picture of the pack named by its key.
void add_pack_file(TexturePack& pack, const std::filesystem::path& file);
// A pack's textures.ini text into the pack, with its report lines.
void read_pack_list_text(TexturePack& pack, std::string_view text);

}  // namespace talvok
