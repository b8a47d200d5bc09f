#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "talvok/texture_mods/texture_catalog.h"

namespace talvok {

// One picture of an export: the catalog entry to write and the name its file takes.
struct ExportItem {
  const CatalogEntry* entry = nullptr;
  std::string picture_name;
};

// What an export wrote: its new pictures, and whether its textures.ini could not be written
// (the reason is logged; the old file is then kept whole).
struct ExportResult {
  int written = 0;
  bool list_failed = false;
};

// Writes the entries' pictures that the folder's textures.ini does not list yet as PNG files and
// the textures.ini that maps every listed key to its picture, replaced whole. code is the
// fighter's character code (empty for the HUD), colour 0 to 3 or -1.
ExportResult export_texture_pack(const std::filesystem::path& folder, const std::string& title, const std::string& code,
                        int colour, const std::vector<ExportItem>& items);

// The export folder of a fighter's costume colour below the packs folder.
std::filesystem::path costume_export_folder(const std::string& code, int colour);
// The export folder of a HUD category below the packs folder.
std::filesystem::path hud_export_folder(int category);
// The keys (lower case) and file names of an export folder's textures.ini; empty when missing.
std::map<std::string, std::string> read_export_hashes(const std::filesystem::path& folder);
// The keys and file names of a textures.ini's text, as read_export_hashes reads them.
std::map<std::string, std::string> parse_export_hashes(std::string_view text);
// A picture name as a file stem: lower-case letters and digits joined by single "_".
std::string export_file_stem(const std::string& name);
// The folder as the messages show it: "textures/" and its path below the packs folder, with a
// trailing "/".
std::string export_display_path(const std::filesystem::path& folder);

}  // namespace talvok
