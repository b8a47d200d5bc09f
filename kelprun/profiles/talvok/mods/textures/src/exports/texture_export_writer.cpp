// The texture pack an export writes: one PNG a catalog entry and the textures.ini that maps
// each pack key to its picture, in a folder below the packs folder's "exports".
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>
#include <system_error>

#include "kelprun/atomic_file.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/texture_exports.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// Cap on how much of an existing textures.ini is read back: 16 << 20 is 16777216 bytes, or 16 MiB.
constexpr std::size_t kListFileLimit = std::size_t{16} << 20;

// Builds the whole list afresh, so of an earlier textures.ini just the entries in `known` carry
// over. The map is sorted by key, which keeps the order of the lines steady from one export to the
// next.
std::string list_text(const std::string& title, const std::string& code, int colour,
                      const std::map<std::string, std::string>& known) {
  std::string text = "# " + title + "\r\n";
  text += "# Exported by TalvokNative's Texture Mods. Edit the pictures (any size: 2x, 4x... the texture's), then copy\r\n";
  text += "# this folder into textures/ beside TalvokNative.exe and choose Reload Texture Packs. Other PSP texture-pack "
          "readers read it too\r\n";
  text += "# (its TEXTURES/QXRV52804 folder): the keys have 00000000 for the address, which it looks up as well.\r\n";
  text += "[options]\r\nversion = 1\r\nhash = quick\r\n";
  if (!code.empty()) {
    text += "# Only for this fighter (TalvokNative; other readers leave these lines alone):\r\n";
    text += "character = " + code + "\r\n";
    // Colours count from 0 in the code and from 1 in the list: colour 0 is written as "costume =
    // 1". A negative colour leaves the line out.
    if (colour >= 0) text += "costume = " + std::to_string(colour + 1) + "\r\n";
  }
  text += "\r\n[hashes]\r\n";
  for (const auto& [key, file] : known) text += key + " = " + file + "\r\n";
  return text;
}

// The first free file name for a stem: not used by a listed picture, not present in the folder.
std::string free_file_name(const fs::path& folder, const std::string& stem, const std::set<std::string>& used) {
  std::string name = stem + ".png";
  for (int n = 2;; ++n) {
    std::error_code error;
    // Used names are held in lower case because two names that differ only in case are one file on
    // Windows. For the stem "face" the tries are "face.png", "face_2.png", "face_3.png".
    if (!used.contains(ascii_lower(name)) && !fs::exists(folder / name, error) && !error) return name;
    name = stem + "_" + std::to_string(n) + ".png";
  }
}

}  // namespace

// Only lines under a [hashes] heading count, and a key given twice keeps its last file. Keys go to
// lower case to match the digits format_pack_key writes; file names keep their case.
std::map<std::string, std::string> parse_export_hashes(std::string_view text) {
  std::map<std::string, std::string> hashes;
  std::string section;
  while (!text.empty()) {
    const std::string line = trim(take_line(text));
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      section = ascii_lower(line);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (section != "[hashes]" || equals == std::string::npos) continue;
    // The first '=' divides the line, so "0a = x=y.png" gives the key "0a" the file "x=y.png".
    hashes[ascii_lower(trim(std::string_view(line).substr(0, equals)))] = trim(std::string_view(line).substr(equals + 1));
  }
  return hashes;
}

std::map<std::string, std::string> read_export_hashes(const fs::path& folder) {
  const std::optional<std::string> text = read_mod_file(folder / "textures.ini", kListFileLimit);
  return text ? parse_export_hashes(*text) : std::map<std::string, std::string>{};
}

// Adds to a folder the entries its list does not name yet, so exporting again leaves pictures the
// user has edited alone. A picture is written before its key is listed, and `written` counts the
// new pictures of this call.
ExportResult export_texture_pack(const fs::path& folder, const std::string& title, const std::string& code, int colour,
                                 const std::vector<ExportItem>& items) {
  ExportResult result;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::cout << "[texture mods] could not make " << narrow_text(folder) << ": " << error.message() << "\n";
    return result;
  }
  std::map<std::string, std::string> known = read_export_hashes(folder);
  std::set<std::string> used;
  // Names in the list stay taken even when their picture is gone from the folder, so a new picture
  // cannot end up under an old key's name.
  for (const auto& [key, file] : known) used.insert(ascii_lower(file));
  for (const ExportItem& item : items) {
    const CatalogEntry& entry = *item.entry;
    const std::string key = format_pack_key(entry.address_part, entry.hash);
    // `known` grows inside the loop, so this also skips a second item with the same key in one
    // call.
    if (known.contains(key)) continue;
    const std::string name = free_file_name(folder, export_file_stem(item.picture_name), used);
    const std::span<const kelprun::u8> bytes(reinterpret_cast<const kelprun::u8*>(entry.pixels.data()),
                                             entry.pixels.size() * sizeof(kelprun::u32));
    // A picture that fails to write stays out of the list, and a later export tries it again.
    if (!write_png_rgba(folder / name, bytes, entry.width, entry.height)) continue;
    used.insert(ascii_lower(name));
    known[key] = name;
    ++result.written;
  }
  const fs::path list = folder / "textures.ini";
  // With nothing new, an existing list is left as the user has it; a folder without one still gets
  // its list.
  if (result.written == 0 && fs::exists(list, error)) return result;
  // Replaced whole: a cut write must not lose the user's list.
  errno = 0;
  if (!kelprun::write_file_atomically(list, list_text(title, code, colour, known))) {
    // Taken at once, because the text and stream calls below may change errno.
    const int reason = errno;
    std::cout << "[texture mods] could not write " << narrow_text(list) << ": "
              << (reason != 0 ? std::strerror(reason) : "the write failed") << "\n";
    result.list_failed = true;
  }
  return result;
}

// Turns a display name into lower-case ASCII letters, digits and single underscores: "Red Cape
// (2)!" becomes "red_cape_2". A run of other bytes gives one underscore, and none is left at
// either end.
std::string export_file_stem(const std::string& name) {
  std::string stem;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && std::isalnum(byte)) {
      stem += static_cast<char>(std::tolower(byte));
    } else if (!stem.empty() && stem.back() != '_') {
      stem += '_';
    }
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  // A name with no ASCII letter or digit, such as one written wholly in Japanese, leaves nothing
  // to build a file name from.
  return stem.empty() ? "unnamed" : stem;
}

// The folder counts costumes from 1 as the list does, so colour 0 goes to "costume_1".
fs::path costume_export_folder(const std::string& code, int colour) {
  texture_packs_setup();
  return texture_packs().packs_folder / "exports" / "characters" / export_file_stem(catalog_display_name(code)) /
         ("costume_" + std::to_string(colour + 1));
}

fs::path hud_export_folder(int category) {
  texture_packs_setup();
  return texture_packs().packs_folder / "exports" / "hud" / hud_folder_name(category);
}

// Gives the folder as the user would look for it, starting at "textures/" and ending in a slash.
// When either path cannot be resolved, or the two share no root, the full path is shown instead.
std::string export_display_path(const fs::path& folder) {
  texture_packs_setup();
  std::error_code error;
  const fs::path a = fs::weakly_canonical(folder, error);
  fs::path relative;
  if (!error) {
    // Both sides are resolved first, so that a link or a ".." in one of them does not spoil the
    // comparison by path parts.
    const fs::path b = fs::weakly_canonical(texture_packs().packs_folder, error);
    if (!error) relative = a.lexically_relative(b);
  }
  std::string text = relative.empty() ? narrow_text(folder) : "textures/" + narrow_text(relative);
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace talvok
