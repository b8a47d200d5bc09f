// The play side of the texture catalog: which disc pictures a decoded texture was made from,
// the entries of the textures so owned, and what the menu pages count of them.
#include "talvok/texture_mods/catalog_owners.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>

#include "kelprun/runtime.h"
#include "packs/hash_memory.h"
#include "packs/pack_hash.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_packs.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Upper bound on the addresses kept, which also bounds the linear walk in nearby_owner.
constexpr std::size_t kAddressesRemembered = 4096;
constexpr u32 kNearbyAddresses = 0x40000;
constexpr std::size_t kEntriesLogged = 40;
constexpr int kSampleGrid = 12;
constexpr int kColourTolerance = 20;
// Highest fighter id that catalog_characters asks about; ids run from 1 to this one inclusive.
constexpr i32 kLastFighter = 96;

// The w x h patch at the texture's top-left corner, rows packed as the disc pictures' are;
// nothing when a byte lies outside the texture's bytes. Swizzled rows come in runs of up to 16
// bytes that lie together in a 16-byte by 8-row block.
std::optional<std::vector<u8>> texture_patch(const TextureDescriptor& t, i32 bits, i32 w, i32 h) {
  // Two 4-bit pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes.
  const u32 n = bits == 4 ? static_cast<u32>(w + 1) / 2 : static_cast<u32>(w);
  // A stride under 16 holds no whole block across, so such a texture is read as plain rows.
  const bool swizzled = t.swizzled && t.stride >= 16;
  const u32 run = swizzled ? 16 : n;
  std::vector<u8> patch(static_cast<std::size_t>(n) * h);
  for (u32 i = 0; i < static_cast<u32>(h); ++i) {
    for (u32 j = 0; j < n; j += run) {
      // Each block is 128 bytes: whole blocks before this one, then 16 bytes for each row inside
      // it. With a stride of 64, row 9 and byte 16 give (1 * 4 + 1) * 128 + 1 * 16 = 656.
      const u64 at = swizzled ? (static_cast<u64>(i >> 3) * (t.stride / 16) + j / 16) * 128 + (i & 7) * 16
                              : static_cast<u64>(i) * t.stride;
      const u32 count = std::min(run, n - j);
      if (at + count > t.byte_count) return std::nullopt;
      std::memcpy(patch.data() + static_cast<std::size_t>(i) * n + j, t.bytes + at, count);
    }
    // The high half of the last byte belongs to a pixel outside the patch. catalog_picture_bytes
    // leaves that half zero, so without this mask the two keys would differ for odd widths.
    if (bits == 4 && w % 2 == 1) patch[static_cast<std::size_t>(i) * n + n - 1] &= 0xF;
  }
  return patch;
}

// Compares the three low bytes and ignores the top one, alpha. A difference of 20 in a channel
// still agrees, 21 does not.
bool colours_agree(u32 a, u32 b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > kColourTolerance || d < -kColourTolerance) return false;
  }
  return true;
}

// Samples at the centres of a 12 x 12 grid over the picture whose palette colour matches the
// texture's pixel.
int colour_score(const CatalogPicture& p, const u32* pixels, i32 texture_width) {
  int score = 0;
  for (int a = 0; a < kSampleGrid; ++a) {
    for (int b = 0; b < kSampleGrid; ++b) {
      // Centres stay inside the picture: a height of 48 samples rows 2, 6, 10 and so on up to 48 *
      // 23 / 24 = 46. Sides under 12 sample some rows or columns more than once.
      const i32 row = p.height * (2 * a + 1) / (2 * kSampleGrid);
      const i32 column = p.width * (2 * b + 1) / (2 * kSampleGrid);
      u8 idx = p.indices[static_cast<std::size_t>(row) * p.width + column];
      // The indices of a 256-colour picture are stored as in the file, and its palette is looked
      // up with bits 3 and 4 exchanged: index 8 reads colour 16.
      if (p.full_palette) idx = swap_index_bits_3_and_4(idx);
      // An index past the palette's end counts as a mismatch. The pixel row steps by the texture's
      // width, which can exceed the picture's because sizes are rounded up to powers of two.
      if (idx < p.palette.size() && colours_agree(p.palette[idx], pixels[static_cast<std::size_t>(row) * texture_width + column])) {
        ++score;
      }
    }
  }
  return score;
}

// A later owner replaces an earlier one at the same address. Past the limit the container's first
// entry goes, in the container's own order and not by age.
void remember_address(TextureCatalogState& catalog, u32 address, const CatalogOwner& pair) {
  catalog.address_memory[address] = pair;
  if (catalog.address_memory.size() > kAddressesRemembered) catalog.address_memory.erase(catalog.address_memory.begin());
}

// The owner remembered nearest the address among the pairs, when one lies within 0x3FFFF.
std::optional<CatalogOwner> nearby_owner(const TextureCatalogState& catalog, u32 address,
                                         const std::vector<CatalogOwner>& pairs) {
  std::optional<CatalogOwner> choice;
  u32 best = kNearbyAddresses;
  for (const auto& [remembered, pair] : catalog.address_memory) {
    // Subtracting the smaller from the larger keeps the unsigned distance from wrapping.
    const u32 distance = remembered > address ? remembered - address : address - remembered;
    // An address counts only if its owner is among the pairs still in question, so a nearer but
    // unrelated fighter cannot win. On equal distances the first one met stays.
    if (distance < best && std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) {
      best = distance;
      choice = pair;
    }
  }
  return choice;
}

bool is_hud(const CatalogPicture& p) { return p.owner == "hud"; }

}  // namespace

// Narrows in stages: pictures of a fitting size, those whose patch key matches, those with the
// best colour score, and last the owner seen nearest in memory. The references returned point at
// the catalog's pictures and last until reset_texture_catalog. Several can come back when pictures
// tie.
std::vector<CatalogPictureRef> texture_owners(const TextureDescriptor& t, const u32* pixels) {
  // Formats 4 and 5 are the ones taken, as 4-bit and 8-bit indices; textures of other formats get
  // no owners.
  if ((t.format != 4 && t.format != 5) || t.bytes == nullptr) return {};
  const i32 bits = t.format == 4 ? 4 : 8;
  TextureCatalogState& catalog = texture_catalog();
  // Height comes first in this key, as in index_picture. A 100 x 60 picture is found from a
  // texture 128 wide and 64 high.
  const auto sizes = catalog.size_index.find({t.height, t.width, bits});
  if (sizes == catalog.size_index.end()) return {};

  std::vector<const CatalogPicture*> candidates;
  // Several picture sizes can round up to the same texture size, and each needs a patch and a key
  // of its own.
  for (const auto& size : sizes->second) {
    // Plain copies: a structured binding cannot be captured by the lambda under every compiler.
    const i32 w = size.first;
    const i32 h = size.second;
    const std::optional<u64> patch_key =
        patch_key_memory().get({t.cache_key, static_cast<u32>(bits), static_cast<u32>(w) << 16 | static_cast<u32>(h)},
                               [&]() -> std::optional<u64> {
                                 const std::optional<std::vector<u8>> patch = texture_patch(t, bits, w, h);
                                 if (!patch) return std::nullopt;
                                 return catalog_patch_key(bits, w, h, patch->data(), patch->size());
                               });
    if (!patch_key) continue;
    const auto listed = catalog.patch_index.find(*patch_key);
    if (listed != catalog.patch_index.end()) candidates.insert(candidates.end(), listed->second.begin(), listed->second.end());
  }
  const auto refs = [](const std::vector<const CatalogPicture*>& pictures) {
    std::vector<CatalogPictureRef> out;
    for (const CatalogPicture* p : pictures) out.emplace_back(*p);
    return out;
  };
  // A lone match is taken on its key alone; colours are compared only to choose among several.
  if (candidates.size() < 2) return refs(candidates);

  // Starting below zero lets a score of 0 still fill `best`, so at least one candidate always
  // remains.
  int best_score = -1;
  std::vector<const CatalogPicture*> best;
  for (const CatalogPicture* p : candidates) {
    const int score = colour_score(*p, pixels, t.width);
    if (score > best_score) {
      best_score = score;
      best.clear();
    }
    if (score == best_score && std::find(best.begin(), best.end(), p) == best.end()) best.push_back(p);
  }

  // HUD pictures have no fighter behind them, so they neither teach an address nor count as rivals
  // for one.
  std::vector<CatalogOwner> pairs;
  for (const CatalogPicture* p : best) {
    const CatalogOwner pair{p->owner, p->colour};
    if (!is_hud(*p) && std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
  }
  // A single owner with a definite colour is certain enough to remember. A colour of -1 is not, as
  // it would not tell the fighter's colours apart later.
  if (pairs.size() == 1 && pairs.front().second >= 0) {
    remember_address(catalog, t.address, pairs.front());
  } else if (pairs.size() >= 2 && !catalog.address_memory.empty()) {
    if (const std::optional<CatalogOwner> chosen = nearby_owner(catalog, t.address, pairs)) {
      // The chosen pair came from `best`, so at least one picture survives. HUD pictures that tied
      // are dropped here too, their owner being different.
      std::erase_if(best, [&](const CatalogPicture* p) { return p->owner != chosen->first || p->colour != chosen->second; });
    }
  }
  return refs(best);
}

// Records a texture under its owners the first time it is seen, then offers it for automatic
// export. Without an owner or a hash nothing is kept.
void learn_catalog_texture(const TextureDescriptor& t, const u32* pixels, const std::vector<CatalogPictureRef>& owners,
                           std::optional<u32> hash) {
  if (owners.empty() || !hash) return;
  const u32 address_part = static_cast<u32>(pack_address_part(t));
  TextureCatalogState& catalog = texture_catalog();
  // Address part in the high 32 bits, hash in the low 32, so equal hashes at different address
  // parts stay separate entries.
  const u64 key = static_cast<u64>(address_part) << 32 | *hash;
  // The first sighting stands: later calls neither refresh the owners nor export again.
  if (catalog.entries.contains(key)) return;
  CatalogEntry entry{address_part, *hash, t.width, t.height,
                     std::vector<u32>(pixels, pixels + static_cast<std::size_t>(t.width) * t.height), owners};
  const CatalogEntry& learned = catalog.entries.emplace(key, std::move(entry)).first->second;
  // The counter rises for every new entry, while the log stops after the first 40.
  if (catalog.entries_created++ < kEntriesLogged) {
    const CatalogPicture& first = owners.front();
    std::cout << "[texture mods] catalog: " << first.owner;
    if (first.colour >= 0) std::cout << " Color " << first.colour + 1;
    std::cout << " " << first.entry_path << ":" << first.name << " (" << owners.size() << " owner(s)) key "
              << format_pack_key(address_part, *hash) << "\n";
  }
  auto_export_entry(learned);
}

// Counts textures, not owners: an entry with three matching owners adds 1. Region 0 takes all
// regions. The test must stay the same as in export_character_costume, or the count would differ
// from what an export finds.
int catalog_count_for(const std::string& code, i32 colour, i32 region) {
  int count = 0;
  for (const auto& [key, entry] : texture_catalog().entries) {
    count += std::any_of(entry.owners.begin(), entry.owners.end(), [&](const CatalogPicture& p) {
      return p.owner == code && (p.colour == -1 || p.colour == colour) && (region == 0 || p.region == region);
    });
  }
  return count;
}

// Same test as export_hud_category, so the two totals agree.
int catalog_region_count(i32 category) {
  int count = 0;
  for (const auto& [key, entry] : texture_catalog().entries) {
    count += std::any_of(entry.owners.begin(), entry.owners.end(),
                         [&](const CatalogPicture& p) { return is_hud(p) && p.region == category; });
  }
  return count;
}

std::vector<CatalogCharacter> catalog_characters(kelprun::Runtime& runtime) {
  std::vector<std::pair<std::string, i32>> first_ids;
  for (i32 id = 1; id <= kLastFighter; ++id) {
    std::string code = fighter_code(runtime, id);
    // Ids that share a code are listed once under the lowest id, and that id later picks the
    // costume count.
    const bool listed = std::any_of(first_ids.begin(), first_ids.end(), [&](const auto& f) { return f.first == code; });
    if (!code.empty() && !listed) first_ids.emplace_back(std::move(code), id);
  }
  std::vector<CatalogCharacter> rows;
  // The first row for a code wins. Lobby faces are added before the picture owners, so their order
  // and names take precedence.
  const auto add = [&](const std::string& code, const std::string& name) {
    if (std::any_of(rows.begin(), rows.end(), [&](const CatalogCharacter& r) { return r.code == code; })) return;
    // Four costumes is the default, kept when no id has this code or the count's word is outside
    // guest memory.
    CatalogCharacter row{code, name.empty() ? catalog_display_name(code) : name, 4};
    const auto id = std::find_if(first_ids.begin(), first_ids.end(), [&](const auto& f) { return f.first == code; });
    // The counts are 32-bit words indexed by fighter id, so id 3 is read 12 bytes in. With no id
    // the address is formed for 0 but never read.
    const u32 word = TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * static_cast<u32>(id == first_ids.end() ? 0 : id->second);
    if (id != first_ids.end() && runtime.memory.in_range(word, 4)) {
      // Held to 1 through 4, so a count of 0 shows one costume and 9 shows four.
      row.costumes = static_cast<i32>(std::clamp<u32>(runtime.memory.load32(word), 1, 4));
    }
    rows.push_back(std::move(row));
  };
  if (const TextureModsInputs& inputs = texture_mods_inputs(); inputs.lobby_faces) {
    for (const auto& [code, name] : inputs.lobby_faces()) add(code, name);
  }
  for (const CatalogPicture& p : texture_catalog().pictures) {
    if (!is_hud(p)) add(p.owner, "");
  }
  return rows;
}

}  // namespace talvok
