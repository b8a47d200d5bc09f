/*
 * Finds the texture packs on disk and keeps them in one shared state. The first call of
 * texture_packs_active loads them: the setup reads the environment once, load_texture_packs
 * empties the lists, then the packs folder and its pack subfolders go through read_texture_pack.
 * Within a pack, pictures named by their keys are collected first and textures.ini is read after
 * them, so its lines win. The flags gathered on the way tell the lookup which hashes to take.
 */
#include "talvok/texture_mods/texture_packs.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <system_error>

#include "kelprun/env.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "talvok/mods/program_folder.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_mods_settings.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kListFileLimit = std::size_t{16} << 20;
// Indexed by hash_kind, so the order must match the numbers read_option gives.
constexpr const char* kHashNames[] = {"quick", "xxh32", "xxh64"};

std::unique_ptr<TexturePacksState>& packs_record() {
  static std::unique_ptr<TexturePacksState> record = std::make_unique<TexturePacksState>();
  return record;
}

// The path relative to `base`, both made canonical as far as they exist; empty when that fails.
std::string relative_text(const fs::path& path, const fs::path& base) {
  std::error_code error;
  const fs::path a = fs::weakly_canonical(path, error);
  if (error) return {};
  const fs::path b = fs::weakly_canonical(base, error);
  if (error) return {};
  return a.lexically_relative(b).generic_string();
}

// Key and value arrive in lower case. An unknown hash name falls back to kind 0, and unknown keys
// are passed over.
void read_option(TexturePack& pack, const std::string& key, const std::string& value) {
  if (key == "hash") {
    pack.hash_kind = value == "xxh32" ? 1 : value == "xxh64" ? 2 : 0;
  } else if (key == "ignoreaddress") {
    pack.ignore_address = value == "true" || value == "1";
  } else if (key == "character") {
    pack.character = value;
  } else if (key == "costume") {
    // Costumes are written 1 to 4 and kept as 0 to 3: "3" becomes 2, and "9" is held to 4 and
    // becomes 3.
    pack.costume = std::clamp(kelprun::read_decimal(value), 1, 4) - 1;
  }
}

void read_hash_line(TexturePack& pack, int n, const std::string& key, const std::string& value) {
  PackKey parsed;
  kelprun::i32 mip = 0;
  if (!parse_pack_key(key, parsed, mip)) {
    std::cout << "[texture mods] " << pack.name << "/textures.ini line " << n << ": \"" << key
              << "\" is not a texture key; left out\n";
    return;
  }
  // Only the top mip level is replaced, so keys of the smaller levels are dropped without a
  // message.
  if (mip != 0) return;
  // A file above the pack's folder, or anywhere by an absolute name, is no file of the pack.
  if (value.size() >= 2 && value.find("..") != std::string::npos) return;
  // An empty value passes on purpose of the test: it is stored, and at lookup it ends the search
  // without a picture.
  if (!value.empty() && !mod_file_path(pack.folder, value, OutsideFolder::refused)) return;
  // Plain assignment, so a later line for the same key wins, as does any line over a picture found
  // by its file name.
  pack.textures[parsed] = value;
}

}  // namespace

TexturePacksState& texture_packs() { return *packs_record(); }
// Replaces the whole object, so a reference taken earlier from texture_packs() must not be used
// after this. The next use reads the environment and loads the packs again.
void reset_texture_packs() { packs_record() = std::make_unique<TexturePacksState>(); }

void texture_packs_setup() {
  TexturePacksState& s = texture_packs();
  if (s.set_up) return;
  s.set_up = true;
  const std::optional<std::string_view> off = kelprun::env_value("TALVOK_TEXTURES");
  // Only the first character counts: "0" switches the textures off, while an unset or empty
  // variable leaves the setting as it is.
  s.switched_off = off && !off->empty() && off->front() == '0';
  if (s.switched_off) texture_mods_settings().custom_textures = false;
  const std::optional<std::string_view> dir = kelprun::env_value("TALVOK_TEXTURE_PACKS_DIR");
  // An unset or empty variable, or one that utf8_path cannot convert, leads to the textures folder
  // in the program's folder.
  const std::optional<fs::path> named = dir && !dir->empty() ? utf8_path(*dir) : std::nullopt;
  s.packs_folder = named ? *named : program_folder() / "textures";
}

// Lines count only inside a known section, so anything before the first header is passed over.
// Option names and values are lower-cased, while the keys and file names of [hashes] keep their
// case.
void read_pack_list_text(TexturePack& pack, std::string_view text) {
  std::string section;
  bool ranges_said = false;
  int n = 0;
  while (!text.empty()) {
    std::string_view raw = take_line(text);
    ++n;
    // A UTF-8 byte order mark is three bytes beginning with 0xEF. Left in place it would hide the
    // bracket of a header on the first line.
    if (n == 1 && raw.size() >= 3 && static_cast<unsigned char>(raw[0]) == 0xEF) raw.remove_prefix(3);
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // For "[Hashes]" the bracket closes at 7, so six characters from 1 are taken, giving
      // "hashes". Without a closing bracket the rest of the line is the name.
      section = ascii_lower(trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trim(std::string_view(line).substr(0, equals));
    const std::string value = trim(std::string_view(line).substr(equals + 1));
    if (section == "options") {
      read_option(pack, ascii_lower(key), ascii_lower(value));
    } else if (section == "hashes") {
      read_hash_line(pack, n, key, value);
    } else if ((section == "hashranges" || section == "reducehashranges") && !ranges_said) {
      ranges_said = true;
      std::cout << "[texture mods] " << pack.name << "/textures.ini: [" << section
                << "] is not supported; its textures are hashed whole\n";
    }
  }
}

// The file's stem is itself the key, so a picture needs no line in textures.ini. Stems under 16
// characters are no keys here, and smaller mip levels are left out.
void add_pack_file(TexturePack& pack, const fs::path& file) {
  const std::string extension = ascii_lower(file.extension().string());
  const std::string stem = file.stem().string();
  if ((extension != ".png" && extension != ".dds") || stem.size() < 16) return;
  PackKey key;
  kelprun::i32 mip = 0;
  if (!parse_pack_key(stem, key, mip) || mip != 0) return;
  const std::string relative = relative_text(file, pack.folder);
  if (!utf8_path(relative)) {
    std::cout << "[texture mods] " << pack.name << ": a picture's folder name is not UTF-8; left out\n";
    return;
  }
  // Keeps the first picture met for a key, unlike the assignment for lines of textures.ini.
  pack.textures.try_emplace(key, relative);
}

void read_texture_pack(const fs::path& folder, bool scan_subfolders) {
  TexturePacksState& s = texture_packs();
  TexturePack pack;
  pack.folder = folder;
  pack.name = relative_text(folder, s.packs_folder);
  // The packs folder relative to itself is ".", which would make a poor name in messages.
  if (pack.name.empty() || pack.name == ".") pack.name = "textures";
  std::error_code error;
  if (scan_subfolders) {
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code entry_error;
      if (it->is_regular_file(entry_error)) add_pack_file(pack, it->path());
    }
  } else {
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code entry_error;
      if (it->is_regular_file(entry_error)) add_pack_file(pack, it->path());
    }
  }
  // Must come after the scan, so that listed names replace scanned ones.
  if (const std::optional<std::string> text = read_mod_file(folder / "textures.ini", kListFileLimit)) {
    read_pack_list_text(pack, *text);
  }
  // A pack without textures never enters the state, so it cannot cause its hash kind to be
  // computed for each texture.
  if (pack.textures.empty()) return;
  std::cout << "[texture mods] pack " << pack.name << ": " << pack.textures.size() << " texture(s), hash "
            << kHashNames[pack.hash_kind];
  if (!pack.character.empty()) {
    std::cout << ", for " << pack.character;
    if (pack.costume >= 0) std::cout << " Color " << pack.costume + 1;
  }
  std::cout << "\n";
  s.pack_texture_total += pack.textures.size();
  // The totals and flags are read from the pack before it is moved away below.
  s.hash_kinds_used[pack.hash_kind] = true;
  if (!pack.character.empty()) s.character_packs = true;
  s.packs.push_back(std::move(pack));
}

// Everything a former load left is cleared first, including kept and failed pictures, so a second
// load neither doubles packs nor serves old files.
void load_texture_packs() {
  texture_packs_setup();
  TexturePacksState& s = texture_packs();
  s.packs.clear();
  s.pack_texture_total = 0;
  s.character_packs = false;
  std::fill(std::begin(s.hash_kinds_used), std::end(s.hash_kinds_used), false);
  s.pack_pictures.clear();
  s.failed_pictures.clear();
  std::error_code error;
  if (!fs::is_directory(s.packs_folder, error)) return;
  // The packs folder is read without its subfolders, since those may be packs of their own.
  read_texture_pack(s.packs_folder, false);
  std::vector<fs::path> folders;
  fs::recursive_directory_iterator it(s.packs_folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code entry_error;
    if (!it->is_directory(entry_error)) continue;
    if (it.depth() == 0 && ascii_lower(it->path().filename().string()) == "exports") {
      it.disable_recursion_pending();  // exported packs are written there
      continue;
    }
    // A folder is a pack when it has a textures.ini, even one that is a link. The walk does not go
    // deeper there, because read_texture_pack scans that pack's subfolders itself.
    if (fs::exists(fs::symlink_status(it->path() / "textures.ini", entry_error))) {
      folders.push_back(it->path());
      it.disable_recursion_pending();
    }
  }
  // Lookup takes the first match, so sorting gives packs a fixed rank that does not hang on
  // directory order. The packs folder itself, read earlier, ranks before them all.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) read_texture_pack(folder, true);
}

bool texture_packs_active() {
  texture_packs_setup();
  TexturePacksState& s = texture_packs();
  if (!s.loaded) {
    s.loaded = true;
    load_texture_packs();
  }
  // True for a filled catalog even without packs, because find_pack_replacement also feeds the
  // catalog.
  return (custom_textures_on() && !s.packs.empty()) || !texture_catalog().pictures.empty();
}

}  // namespace talvok
