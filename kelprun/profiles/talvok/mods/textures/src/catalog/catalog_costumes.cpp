// The catalog learns the fighters the game loads: each costume's pack once, the common HUD and
// effect packs once a run, and the most recently loaded fighters.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "kelprun/runtime.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/game_state/character_code.h"
#include "talvok/io/pack_reads.h"
#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u32;

// Pack paths in this file are appended straight to this folder, so it has to keep its trailing
// slash.
constexpr const char* kDataFolder = "disc0:/PSP_GAME/USRDIR/data/";
constexpr std::size_t kLoadedFightersKept = 4;

// One search of a pack: entries whose names start with `prefix` are catalogued under the owner
// "hud", with `category` stored as the picture's region.
struct CommonPack {
  const char* pack;
  const char* prefix;
  i32 category;
};
// The first two rows name the same pack, which is therefore searched once per prefix. No entry
// name can start with both prefixes, so nothing is added twice.
constexpr CommonPack kCommonPacks[] = {
    {"fpack/2d/cmn/0000.fpk", "2d/game/0000.ttd", 0},
    {"fpack/2d/cmn/0000.fpk", "2d/game/1000.ttd", 2},
    {"fpack/2d/result/0000.fpk", "2d/result/2000.ttd", 2},
    {"fpack/eft/cmn/0000.fpk", "eft/cmn/", 1},
};

// The list runs from oldest to newest. Removing an equal pair before the push moves a returning
// fighter to the back and keeps the list free of duplicates: A, B, C, D followed by B gives A, C,
// D, B, and a new E then pushes out A.
void note_loaded_fighter(TextureCatalogState& catalog, const std::string& code, i32 colour) {
  auto& loaded = catalog.loaded_fighters;
  const CatalogOwner pair{code, colour};
  loaded.erase(std::remove(loaded.begin(), loaded.end(), pair), loaded.end());
  loaded.push_back(pair);
  if (loaded.size() > kLoadedFightersKept) loaded.erase(loaded.begin());
}

// The owner and colour an entry of a costume's pack stands for; false for an entry passed over.
bool entry_owner(const std::string& entry_name, u32 costume, std::string& owner, i32& colour) {
  const std::string l = ascii_lower(entry_name);
  // For "eft/chr/abc/x.ttd" the slash is at 11 and the owner is "abc". Colour -1 marks a picture
  // that serves all colours of its owner, which is how the counts and exports read it.
  if (l.size() > 8 && l.starts_with("eft/chr/")) {
    const std::size_t slash = l.find('/', 8);
    if (slash == std::string::npos) return false;
    owner = l.substr(8, slash - 8);
    colour = -1;
    return true;
  }
  if (l.size() > 4 && l.starts_with("chr/")) {
    const std::size_t j = l.find('/', 4);
    // At least eight characters must follow the slash, as in "chr/abc/0200.ttd": the slash is at
    // 7, the length is 16, and the digits "02" give colour 2.
    if (j == std::string::npos || l.size() < j + 9) return false;
    owner = l.substr(4, j - 4);
    const i32 n = kelprun::read_decimal(l.substr(j + 1, 2));
    // Entries numbered 04 are taken for costumes 4 and up, and filed under the costume's own
    // colour: costume 6 gives 6 & 3 = 2. Costumes 0 to 3 pass them over.
    if (n == 4) {
      if (costume < 4) return false;
      colour = static_cast<i32>(costume & 3);
    } else {
      colour = n;
    }
    return true;
  }
  return false;
}

}  // namespace

// Ids below 1 give an empty code before guest memory is touched; callers take an empty code to
// mean that there is no such fighter.
std::string fighter_code(kelprun::Runtime& runtime, i32 fighter_id) {
  if (fighter_id < 1) return {};
  return character_code(runtime.memory, static_cast<u32>(fighter_id));
}

// Names are tried in order: the display name input, the lobby faces, then the code in capitals. A
// display name that is empty or merely repeats the code counts as no name, so the next source gets
// its turn.
std::string catalog_display_name(const std::string& code) {
  const TextureModsInputs& inputs = texture_mods_inputs();
  if (inputs.fighter_display_name) {
    if (std::string name = inputs.fighter_display_name(code); !name.empty() && name != code) return name;
  }
  if (inputs.lobby_faces) {
    for (const auto& [face_code, name] : inputs.lobby_faces()) {
      if (face_code == code && !name.empty()) return name;
    }
  }
  std::string upper = code;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

void catalog_common_pictures(kelprun::Runtime& runtime) {
  TextureCatalogState& catalog = texture_catalog();
  if (catalog.common_pictures) return;
  // Set before the packs are read, so a run whose reads find nothing does not search again on the
  // next costume. reset_texture_catalog clears it.
  catalog.common_pictures = true;
  std::size_t added = 0;
  for (const CommonPack& row : kCommonPacks) {
    std::string error;
    for (const auto& [name, bytes] : find_pack_entries(runtime, std::string(kDataFolder) + row.pack, ".ttd", error)) {
      if (name.starts_with(row.prefix)) added += catalog_ttd_entries(name, bytes, "hud", -1, row.category, true);
    }
  }
  std::cout << "[texture mods] catalog: " << added << " battle HUD and effect pictures\n";
}

// The common packs come before the fighter's code is looked up, so they are learned even when the
// id gives no code.
void catalog_costume(kelprun::Runtime& runtime, i32 fighter_id, u32 costume) {
  texture_packs_setup();
  catalog_common_pictures(runtime);
  const std::string code = fighter_code(runtime, fighter_id);
  if (code.empty()) return;
  TextureCatalogState& catalog = texture_catalog();
  const i32 colour = static_cast<i32>(costume & 3);
  // Noted before the test for costumes already learned: a costume loaded again must still move to
  // the back of the recent list.
  note_loaded_fighter(catalog, code, colour);
  // Costumes 1 and 5 share colour 1 and the same pack, but get the keys "abc/1" and "abc/1l". They
  // must differ because entry_owner accepts the 04 entries for the second and not for the first.
  const std::string key = code + "/" + std::to_string(colour) + (costume >= 4 ? "l" : "");
  if (!catalog.learned_costumes.insert(key).second) return;

  char pack[96];
  // The folder is the code and the file number is the colour followed by 00, so colour 2 opens
  // "0200.fpk".
  std::snprintf(pack, sizeof pack, "%sfpack/chr/%s/%02d00.fpk", kDataFolder, code.c_str(), colour);
  std::string error;
  const auto entries = find_pack_entries(runtime, pack, ".ttd", error);
  std::size_t added = 0;
  for (const auto& [name, bytes] : entries) {
    std::string owner;
    i32 entry_colour = 0;
    // The owner comes from the entry's own path and not from `code`, so a picture is filed under
    // the fighter its path names.
    if (entry_owner(name, costume, owner, entry_colour)) {
      added += catalog_ttd_entries(name, bytes, owner, entry_colour, 0, false);
    }
  }
  std::cout << "[texture mods] catalog: " << catalog_display_name(code) << " Color " << colour + 1 << ": " << added
            << " pictures from " << entries.size() << " .ttd entries";
  if (entries.empty()) std::cout << " (" << error << ")";
  std::cout << "\n";
}

}  // namespace talvok
