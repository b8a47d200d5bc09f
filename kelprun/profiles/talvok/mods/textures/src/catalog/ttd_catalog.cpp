// The disc side of the texture catalog: the TIM2 pictures of .ttd picture sets, their regions
// and their patch keys, and the two indexes a decoded texture finds them by.
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "pictures/little_endian.h"
#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u64 kPatchSeed = 0x5EED;
// A set starts with 16 bytes, the first four being the record count. Each record is an 80-byte
// header, with the data size at 0 and the name at 16, followed directly by its data.
constexpr std::size_t kSetHeader = 16;
constexpr std::size_t kRecordHeader = 80;
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kNameBytes = 16;
// The header fields read below end at byte 39, so this minimum covers them all before anything is
// read.
constexpr u64 kLeastTim2 = 64;
constexpr i32 kLargestSide = 1024;


// 100 gives 128, while 128 and 1 give themselves. Callers pass sides from 1 to 1024, so the shift
// cannot overflow.
i32 pow2_at_least(i32 v) {
  i32 p = 1;
  while (p < v) p <<= 1;
  return p;
}

bool begins_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return text.starts_with(p); });
}

// The first picture of a TIM2 file of `size` bytes at `data`, when it is one the catalog takes.
// Offsets are summed in 64 bits, so a header's sizes cannot wrap past the bound checks.
bool read_tim2_picture(const u8* data, u64 size, CatalogPicture& picture) {
  if (size < kLeastTim2 || std::memcmp(data, "TIM2", 4) != 0) return false;
  const u32 image_size = read_le32(data + 24);
  const u16 header_size = read_le16(data + 28);
  const u16 colours = read_le16(data + 30);
  const u8 palette_type = data[34];
  const u8 image_type = data[35];
  const i32 width = read_le16(data + 36), height = read_le16(data + 38);
  if (image_type != 4 && image_type != 5) return false;
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) return false;
  // The low two bits give the colour size: 2 means three bytes, 3 means four. Other values are
  // refused.
  if ((palette_type & 3) != 2 && (palette_type & 3) != 3) return false;
  const i32 bits = image_type == 4 ? 4 : 8;
  const u64 entry = (palette_type & 3) == 3 ? 4 : 3;
  // The row length comes from the image size, so padded rows are read correctly. The height was
  // checked above, so this never divides by zero.
  const u64 stride = image_size / static_cast<u32>(height);
  // Rows must hold the whole width: 5 pixels of 4 bits need 20 bits, so a stride of 2 bytes is
  // refused and 3 passes.
  if (stride * 8 < static_cast<u64>(width) * bits) return false;
  const u64 pixels_at = 16 + static_cast<u64>(header_size);
  const u64 palette_at = pixels_at + image_size;
  // The rows lie within the image size, so this also keeps every index read inside the data.
  if (static_cast<u64>(colours) * entry + palette_at > size) return false;

  picture.width = width;
  picture.height = height;
  picture.bits = bits;
  picture.indices.resize(static_cast<std::size_t>(width) * height);
  for (i32 y = 0; y < height; ++y) {
    const u8* row = data + pixels_at + y * stride;
    for (i32 x = 0; x < width; ++x) {
      const u8 b = bits == 8 ? row[x] : row[x / 2];
      // The low half of a byte is the left pixel: 0xA3 gives index 3, then 10. Indices are kept
      // one per byte whatever the depth.
      picture.indices[static_cast<std::size_t>(y) * width + x] =
          bits == 8 ? b : static_cast<u8>(x % 2 == 0 ? b & 0xF : b >> 4);
    }
  }
  picture.palette.resize(colours);
  for (u32 k = 0; k < colours; ++k) {
    const u8* c = data + palette_at + k * entry;
    // Three-byte colours carry no alpha and become opaque. Red ends up in the lowest byte and
    // alpha in the highest.
    const u32 alpha = entry == 4 ? c[3] : 0xFF;
    picture.palette[k] = alpha << 24 | static_cast<u32>(c[2]) << 16 | static_cast<u32>(c[1]) << 8 | c[0];
  }
  picture.full_palette = colours == 256;
  return true;
}

// The index stores the picture's address, so call this with the element already inside
// catalog.pictures, never with a local that is about to be moved.
void index_picture(TextureCatalogState& catalog, const CatalogPicture& picture) {
  const auto add_key = [&](const std::vector<u8>& rows) {
    std::vector<const CatalogPicture*>& listed =
        catalog.patch_index[catalog_patch_key(picture.bits, picture.width, picture.height, rows.data(), rows.size())];
    // Both byte orders give the same key when the exchange changes no index; this check keeps the
    // picture from being listed twice.
    if (std::find(listed.begin(), listed.end(), &picture) == listed.end()) listed.push_back(&picture);
  };
  add_key(catalog_picture_bytes(picture, false));
  // A 256-colour picture is also listed with index bits 3 and 4 exchanged, so a texture holding
  // its indices in either order finds it.
  if (picture.bits == 8 && picture.full_palette) add_key(catalog_picture_bytes(picture, true));
  // Filed under the rounded-up size that texture_owners looks up, height first, with the exact
  // size as the value.
  auto& sizes = catalog.size_index[{pow2_at_least(picture.height), pow2_at_least(picture.width), picture.bits}];
  const std::pair<i32, i32> size{picture.width, picture.height};
  if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
}

}  // namespace

// The one catalog shared by the loading, matching and export code, built on first use.
TextureCatalogState& texture_catalog() {
  static TextureCatalogState state;
  return state;
}

void reset_texture_catalog() {
  TextureCatalogState& s = texture_catalog();
  s.entries.clear();  // entries refer to the pictures: they go first
  s.address_memory.clear();
  // This index holds pointers into the pictures, so it too is emptied before they are.
  s.patch_index.clear();
  s.size_index.clear();
  s.pictures.clear();
  s.loaded_fighters.clear();
  // Forgetting the costumes and the common flag lets the packs be read again when the next costume
  // loads.
  s.learned_costumes.clear();
  s.common_pictures = false;
  s.entries_created = 0;
}

const char* region_folder_name(i32 region) {
  constexpr std::array<const char*, 5> kNames = {"all", "face", "outfit_body", "weapon", "guard_attack_vorkanth_fx"};
  // Region 0 and numbers out of range share the first name, so callers need no check of their own.
  return region >= 1 && region <= 4 ? kNames[region] : kNames[0];
}

const char* region_display_name(i32 region) {
  constexpr std::array<const char*, 5> kNames = {"All Regions", "Face", "Outfit & Body", "Weapon",
                                                 "Guard, Attack & Vorkanth FX"};
  return region >= 1 && region <= 4 ? kNames[region] : kNames[0];
}

// Any category other than 0 and 1 counts as battle text, here and in hud_folder_name.
const char* export_region_title(i32 category) {
  if (category == 0) return "Healthbars & Vorkanth";
  if (category == 1) return "Battle Effects";
  return "Battle Text";
}

const char* hud_folder_name(i32 category) {
  if (category == 0) return "healthbars_vorkanth";
  if (category == 1) return "battle_effects";
  return "battle_text";
}

// The order of the tests decides. Effects come first, then the file endings 98 and 99, then face
// prefixes, then weapon words, and the rest is outfit and body. "chr/abc/0198.ttd" is therefore
// face whatever the picture's name, unless that name starts with "eft".
i32 texture_region(const std::string& entry_path, const std::string& picture_name) {
  const std::string path = ascii_lower(entry_path), name = ascii_lower(picture_name);
  if (path.starts_with("eft/") || name.starts_with("eft")) return 4;
  if (path.ends_with("98.ttd") || path.ends_with("99.ttd")) return 1;
  if (begins_with_any(name, {"eye", "mouth", "tex_face", "tex_fase", "face", "mask", "tex_mask", "tex_kamen", "megane",
                             "tex_hair", "hair"})) {
    return 1;
  }
  // Weapon words may stand anywhere in the name, unlike the face prefixes: "tex_katana" gives 3,
  // but "hair_sword" has already given 1.
  for (std::string_view word : {"buki", "katana", "kama", "sword", "weapon"}) {
    if (name.find(word) != std::string::npos) return 3;
  }
  return 2;
}

// Depth and size are hashed ahead of the rows, so an 8 x 16 and a 16 x 8 picture with equal bytes
// get different keys. Disc pictures and decoded textures both use this function, which is what
// makes their keys comparable.
u64 catalog_patch_key(i32 bits, i32 width, i32 height, const u8* bytes, std::size_t count) {
  XXH64_state_t* state = XXH64_createState();
  XXH64_reset(state, kPatchSeed);
  std::array<u8, 12> head;
  for (int i = 0; i < 3; ++i) {
    const u32 v = static_cast<u32>(std::array<i32, 3>{bits, width, height}[i]);
    // Written low byte first by hand, so the hashed bytes do not depend on the machine's byte
    // order.
    for (int b = 0; b < 4; ++b) head[i * 4 + b] = static_cast<u8>(v >> (8 * b));
  }
  XXH64_update(state, head.data(), head.size());
  if (count > 0) XXH64_update(state, bytes, count);
  const u64 key = XXH64_digest(state);
  XXH64_freeState(state);
  return key;
}

// Must pack rows exactly as texture_patch does, without padding and with the left pixel in the low
// half, or no key would ever match.
std::vector<u8> catalog_picture_bytes(const CatalogPicture& p, bool swap_bits_3_and_4) {
  const std::size_t row = p.bits == 4 ? static_cast<std::size_t>(p.width + 1) / 2 : static_cast<std::size_t>(p.width);
  std::vector<u8> out(row * static_cast<std::size_t>(p.height), 0);
  for (i32 y = 0; y < p.height; ++y) {
    for (i32 x = 0; x < p.width; ++x) {
      u8 i = p.indices[static_cast<std::size_t>(y) * p.width + x];
      if (swap_bits_3_and_4) i = swap_index_bits_3_and_4(i);
      u8& b = out[y * row + (p.bits == 4 ? x / 2 : x)];
      // Two pixels are merged into one byte, which relies on `out` starting at zero: indices 3 and
      // 10 make 0xA3.
      if (p.bits == 8) b = i;
      else b = static_cast<u8>(b | (x % 2 == 0 ? i & 0xF : (i & 0xF) << 4));
    }
  }
  return out;
}

// Returns how many pictures were taken. A record that is not an accepted TIM2 picture is skipped
// and the walk goes on; a set cut short ends it.
std::size_t catalog_ttd_entries(const std::string& entry_name, const std::vector<u8>& bytes, const std::string& owner,
                                i32 colour, i32 region, bool region_given) {
  if (bytes.size() < kSetHeader) return 0;
  const u32 records = read_le32(bytes.data());
  TextureCatalogState& catalog = texture_catalog();
  std::size_t added = 0;
  u64 at = kSetHeader;
  for (u32 r = 0; r < records; ++r) {
    if (at + kRecordHeader > bytes.size()) break;
    const u8* header = bytes.data() + at;
    const u64 data_size = read_le32(header);
    const u64 data_at = at + kRecordHeader;
    // Moved on before the checks below, so each `continue` lands on the next record. The sum is
    // 64-bit and cannot wrap.
    at = data_at + data_size;
    // The header check above guarantees data_at is at most the size, so the subtraction cannot go
    // below zero.
    if (data_size > bytes.size() - data_at) continue;
    CatalogPicture picture;
    if (!read_tim2_picture(bytes.data() + data_at, data_size, picture)) continue;
    const char* name = reinterpret_cast<const char*>(header + kNameOffset);
    // A name may fill all 16 bytes with no terminator, hence the bounded length.
    picture.name.assign(name, strnlen(name, kNameBytes));
    picture.owner = owner;
    picture.colour = colour;
    picture.region = region_given ? region : texture_region(entry_name, picture.name);
    picture.entry_path = entry_name;
    // Stored first and indexed second, because index_picture keeps the address of the stored
    // element.
    catalog.pictures.push_back(std::move(picture));
    index_picture(catalog, catalog.pictures.back());
    ++added;
  }
  return added;
}

}  // namespace talvok
