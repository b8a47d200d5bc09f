#pragma once
#include <string>

#include "kelprun/types.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace talvok {

// What the user does with the catalog: export a fighter's costume colour, a HUD category or
// every fighter loaded lately as texture packs, let new textures be exported as they are
// learned, and reload the packs. Each action gives the message the caller shows; main host
// thread only.

// The Character Mods page's export (region 0: all regions); written gets the pictures written.
std::string export_costume_colors(const std::string& code, int colour, int region, int& written);
// The UI / HUD Mods page's export of a HUD category.
std::string export_hud_textures(int category, int& written);
// The present step's export of every fighter loaded lately, within the export region setting.
std::string export_loaded_fighters(int& written);
// Reads the packs again and has every texture decoded anew: "RELOADED: " + the summary.
std::string reload_texture_packs();
// The automatic export of one newly learned catalog entry.
void auto_export_entry(const CatalogEntry& entry);

// The export behind the actions. shown gets the display path, found the entries selected,
// failed the display path of a folder whose textures.ini could not be written (else empty).
struct ExportRun {
  int written = 0;
  int found = 0;
  std::string shown;
  std::string failed;
};
ExportRun export_character_costume(const std::string& code, int colour, int region);
ExportRun export_hud_category(int category);
// The action's message for the run, naming what was exported.
std::string export_message(const ExportRun& run, const std::string& name);
// "1 TEXTURE", else the count and " TEXTURES".
std::string texture_count_text(kelprun::u64 count);
// Forgets the automatic export's folder and count (tests).
void reset_auto_export_memory();

}  // namespace talvok
