/*
 * Answers a texture with a picture from the loaded packs. find_pack_replacement takes the hashes
 * that the packs in use need, offers the texture to the catalog, then walks the packs;
 * find_in_pack tries the key forms of one pack, and pack_picture decodes, fits and keeps the file
 * found. Packs, kept pictures and failed keys live in the shared state of texture_packs(). A
 * returned picture is held by the cache there, which load_texture_packs clears.
 */
#include "talvok/texture_mods/pack_lookup.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "packs/pack_hash.h"
#include "pictures/picture_arithmetic.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/catalog_owners.h"
#include "talvok/texture_mods/picture_file.h"
#include "talvok/texture_mods/texture_mods_settings.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

// The order of the forms is their rank: the exact key first, the hash alone last. With a =
// 0x0880000000000010 the low part is 0x10 and the high part 0x0880000000000000. A pack that
// ignores addresses skips the three marked forms but is still asked for the exact key. A key
// listed with an empty file name is returned as found, which differs from nullopt.
std::optional<std::string> find_in_pack(const TexturePack& pack, u64 a, u32 h) {
  const u64 low = a & 0xFFFFFFFFu, high = a & ~u64{0xFFFFFFFFu};
  const bool address = !pack.ignore_address;
  const struct {
    bool asked;
    PackKey key;
  } forms[] = {{true, {a, h}},       {true, {low, 0}},     {address, {a, 0}}, {true, {low, h}},
               {address, {high, h}}, {address, {high, 0}}, {true, {0, h}}};
  for (const auto& form : forms) {
    if (!form.asked) continue;
    if (const auto found = pack.textures.find(form.key); found != pack.textures.end()) return found->second;
  }
  return std::nullopt;
}

// Leaves a picture alone when it is the same whole multiple, 1 to 32, of the texture both ways;
// otherwise it is resampled to the nearest multiple by width, held to 1 to 8. A 100 x 64 picture
// for a 32 x 32 texture gives s = 3, but 96 is not 100, so f = 3 and the result is 96 x 96. Both w
// and t must be above zero.
void fit_pack_picture(RgbaPicture& picture, i32 w, i32 t) {
  const i32 s = picture.width / w;
  if (s >= 1 && s <= 32 && picture.width == s * w && picture.height == s * t) return;
  const i32 f = std::clamp(static_cast<i32>(std::lround(static_cast<double>(picture.width) / w)), 1, 8);
  RgbaPicture fitted{w * f, t * f, {}};
  fitted.pixels.reserve(static_cast<std::size_t>(fitted.width) * fitted.height);
  const float sx = static_cast<float>(picture.width) / static_cast<float>(fitted.width);
  const float sy = static_cast<float>(picture.height) / static_cast<float>(fitted.height);
  for (i32 i = 0; i < fitted.height; ++i) {
    for (i32 j = 0; j < fitted.width; ++j) {
      // The half steps aim at pixel centres, as sample_bilinear expects: with sx = 2, column 0
      // samples at x = 1.0, halfway between texels 0 and 1.
      fitted.pixels.push_back(
          pack_rgba(sample_bilinear(picture.pixels.data(), picture.width, picture.height,
                                    sx * (static_cast<float>(j) + 0.5f), sy * (static_cast<float>(i) + 0.5f))));
    }
  }
  picture = std::move(fitted);
}

const RgbaPicture* pack_picture(const TexturePack& pack, const std::string& file, i32 w, i32 t) {
  if (file.empty()) return nullptr;
  TexturePacksState& s = texture_packs();
  const std::optional<std::filesystem::path> path = mod_file_path(pack.folder, file, OutsideFolder::refused);
  if (!path) return nullptr;
  // The texture's size is part of the key because one file is fitted differently for each size. A
  // file that fails is therefore also remembered by size.
  const std::string key = narrow_text(*path) + "|" + std::to_string(w) + "x" + std::to_string(t);
  if (s.failed_pictures.contains(key)) return nullptr;
  if (const RgbaPicture* held = s.pack_pictures.find(key)) return held;
  const bool made_before = s.pack_pictures.held_before(key);
  RgbaPicture picture;
  if (!decode_picture_file(*path, picture)) {
    std::cout << "[texture mods] " << pack.name << "/" << file << " could not be read as a picture; left out\n";
    s.failed_pictures.insert(key);
    return nullptr;
  }
  // Taken before fitting, which replaces the picture, so that the message can tell the file's own
  // size.
  const i32 width = picture.width, height = picture.height;
  fit_pack_picture(picture, w, t);
  // A picture dropped for room and made again is not announced twice.
  if (!made_before) {
    std::cout << "[texture mods] " << pack.name << "/" << file << " (" << width << "x" << height << ") for a " << w
              << "x" << t << " texture, drawn at " << picture.width / w << "x\n";
  }
  return s.pack_pictures.keep(key, std::move(picture));
}

namespace {

// Whether a character pack may answer for a texture of these owners.
bool pack_fits_owners(const TexturePack& pack, const std::vector<CatalogPictureRef>& owners) {
  // A costume of -1 on either side matches every colour: a pack for costume 1 fits owners of
  // colour 1 or -1, but not of colour 0.
  return std::any_of(owners.begin(), owners.end(), [&](const CatalogPicture& owner) {
    return owner.owner == pack.character && (pack.costume == -1 || owner.colour == -1 || owner.colour == pack.costume);
  });
}

}  // namespace

const RgbaPicture* find_pack_replacement(const TextureDescriptor& texture, std::span<const u32> pixels) {
  if (texture.width <= 0 || texture.height <= 0) return nullptr;
  // The catalog learns from the decoded pixels, when the caller gives all of them.
  const bool decoded = pixels.size() >= static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
  const std::vector<CatalogPictureRef> owners = !decoded || texture_catalog().pictures.empty()
                                                    ? std::vector<CatalogPictureRef>{}
                                                    : texture_owners(texture, pixels.data());
  TexturePacksState& s = texture_packs();
  const bool packs = custom_textures_on() && !s.packs.empty();
  // The quick hash serves the catalog's key and the quick packs alike: taken once.
  std::optional<u32> hashes[3];
  if (!owners.empty() || (packs && s.hash_kinds_used[0])) hashes[0] = pack_texture_hash(texture, 0);
  learn_catalog_texture(texture, pixels.data(), owners, hashes[0]);
  if (!packs) return nullptr;
  const u64 a = pack_address_part(texture);
  for (i32 kind = 1; kind < 3; ++kind) {
    if (s.hash_kinds_used[kind]) hashes[kind] = pack_texture_hash(texture, kind);
  }
  // A quick hash taken just for the catalog is dropped here, so that a filled slot means some pack
  // uses that kind.
  if (!s.hash_kinds_used[0]) hashes[0].reset();
  // The character packs answer first, and only for the characters that own the texture.
  const bool character_pass = s.character_packs && !owners.empty();
  for (const bool characters : {true, false}) {
    if (characters && !character_pass) continue;
    for (const TexturePack& pack : s.packs) {
      if (pack.character.empty() == characters || !hashes[pack.hash_kind]) continue;
      if (characters && !pack_fits_owners(pack, owners)) continue;
      // The first pack that lists the key ends the search, even when pack_picture then gives null
      // for an empty name or an unreadable file.
      if (const std::optional<std::string> file = find_in_pack(pack, a, *hashes[pack.hash_kind])) {
        return pack_picture(pack, *file, texture.width, texture.height);
      }
    }
  }
  return nullptr;
}

}  // namespace talvok
