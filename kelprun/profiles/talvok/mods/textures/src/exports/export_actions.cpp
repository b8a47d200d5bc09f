/*
 * Writes catalogued textures out as texture packs and words the message that tells the player what
 * happened. Exports on request gather matching entries from the shared catalog, sort them, hand
 * them to export_texture_pack and collect the outcome in an ExportRun, which export_message turns
 * into text. The automatic path instead takes one newly learned entry at a time, files it under
 * its first owner, and keeps a running total per folder. The entry points for requested exports
 * set up the texture packs before they touch the catalog.
 */
#include "talvok/texture_mods/export_actions.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <vector>

#include "talvok/texture_mods/texture_exports.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_mods_settings.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace {

// The folder the last automatic export wrote to, and the pictures written there since.
struct AutoExportMemory {
  std::string shown;
  // Textures written to `shown` in a row; it starts again at zero when the folder changes.
  int running = 0;
};

AutoExportMemory& auto_export_memory() {
  static AutoExportMemory memory;
  return memory;
}

// Items in picture-name order; equal names keep the order of their keys.
void sort_items(std::vector<ExportItem>& items) {
  std::sort(items.begin(), items.end(), [](const ExportItem& a, const ExportItem& b) {
    if (a.picture_name != b.picture_name) return a.picture_name < b.picture_name;
    // std::sort does not keep the order of equals, so the key breaks ties and the same textures
    // always come out in the same order.
    return std::pair(a.entry->address_part, a.entry->hash) < std::pair(b.entry->address_part, b.entry->hash);
  });
}

void add_result(ExportRun& run, const ExportResult& result, const std::filesystem::path& folder) {
  run.written += result.written;
  // The first folder that failed is kept, so later failures do not replace the one reported.
  if (result.list_failed && run.failed.empty()) run.failed = export_display_path(folder);
}

// Colours count from 0 in the code and from 1 in what the player reads: colour 0 is titled "Color
// 1".
std::string costume_title(const std::string& code, int colour, int region) {
  return catalog_display_name(code) + ", Color " + std::to_string(colour + 1) + ": " + region_display_name(region);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// With no such input set, play counts as not online and automatic export goes ahead.
bool online_versus() {
  const TextureModsInputs& inputs = texture_mods_inputs();
  return inputs.online_versus_active && inputs.online_versus_active();
}

void show_message(const std::string& message, double seconds) {
  if (const TextureModsInputs& inputs = texture_mods_inputs(); inputs.show_timed_message) {
    inputs.show_timed_message(message, seconds);
  } else {
    std::cout << "[texture mods] " << message << "\n";
  }
}

// Hands the message back after printing it, so an export can log and return its text in one
// expression.
std::string logged(std::string message) {
  std::cout << "[texture mods] " << message << "\n";
  return message;
}

}  // namespace

std::string texture_count_text(kelprun::u64 count) {
  return std::to_string(count) + (count == 1 ? " TEXTURE" : " TEXTURES");
}

// An entry is exported once, under its first owner that matches, even if several do. That owner
// gives the file's picture name and the region folder. Region 0 spreads the entries over a folder
// for each region found.
ExportRun export_character_costume(const std::string& code, int colour, int region) {
  ExportRun run;
  std::map<int, std::vector<ExportItem>> groups;
  for (const auto& [key, entry] : texture_catalog().entries) {
    const auto owner = std::find_if(entry.owners.begin(), entry.owners.end(), [&](const CatalogPicture& p) {
      return p.owner == code && (p.colour == -1 || p.colour == colour) && (region == 0 || p.region == region);
    });
    if (owner == entry.owners.end()) continue;
    // Items point at the catalog's entries without copying them, so the catalog must not be reset
    // while an export is under way.
    groups[owner->get().region].push_back({&entry, owner->get().name});
    ++run.found;
  }
  const std::filesystem::path base = costume_export_folder(code, colour);
  // With one region asked for, the message names that region's folder; with all of them it names
  // the costume's folder above.
  run.shown = export_display_path(region == 0 ? base : base / region_folder_name(region));
  for (auto& [group, items] : groups) {
    sort_items(items);
    const std::filesystem::path folder = base / region_folder_name(group);
    add_result(run, export_texture_pack(folder, costume_title(code, colour, group), code, colour, items), folder);
  }
  return run;
}

ExportRun export_hud_category(int category) {
  ExportRun run;
  std::vector<ExportItem> items;
  for (const auto& [key, entry] : texture_catalog().entries) {
    const auto owner = std::find_if(entry.owners.begin(), entry.owners.end(), [&](const CatalogPicture& p) {
      return p.owner == "hud" && p.region == category;
    });
    if (owner != entry.owners.end()) items.push_back({&entry, owner->get().name});
  }
  run.found = static_cast<int>(items.size());
  const std::filesystem::path folder = hud_export_folder(category);
  run.shown = export_display_path(folder);
  // With nothing found the pack writer is not called; `found` stays 0 and export_message asks for
  // a battle first.
  if (items.empty()) return run;
  sort_items(items);
  add_result(run, export_texture_pack(folder, std::string("Battle HUD: ") + export_region_title(category), "", -1, items),
             folder);
  return run;
}

// The order matters: a failed list is reported even if pictures were written, and an empty find
// comes before the written count. With 12 found, 3 written gives "EXPORTED 3 TEXTURES" and 0
// written gives "ALREADY EXPORTED: 12 TEXTURES".
std::string export_message(const ExportRun& run, const std::string& name) {
  if (!run.failed.empty()) return "COULD NOT WRITE " + run.failed + "textures.ini";
  if (run.found == 0) return "NO " + name + " TEXTURES SEEN YET: PLAY A BATTLE WITH THEM FIRST";
  if (run.written > 0) return "EXPORTED " + texture_count_text(static_cast<kelprun::u64>(run.written)) + " TO " + run.shown;
  return "ALREADY EXPORTED: " + texture_count_text(static_cast<kelprun::u64>(run.found)) + " IN " + run.shown;
}

// `written` reports the new files apart from the text, so a caller need not read the message to
// learn whether anything changed.
std::string export_costume_colors(const std::string& code, int colour, int region, int& written) {
  texture_packs_setup();
  const ExportRun run = export_character_costume(code, colour, region);
  written = run.written;
  return logged(export_message(run, upper(catalog_display_name(code)) + " COLOR " + std::to_string(colour + 1)));
}

std::string export_hud_textures(int category, int& written) {
  texture_packs_setup();
  const ExportRun run = export_hud_category(category);
  written = run.written;
  return logged(export_message(run, "HUD"));
}

std::string export_loaded_fighters(int& written) {
  texture_packs_setup();
  // Cleared before the early return, so the caller never reads a stale count when no fighter is
  // loaded.
  written = 0;
  const std::vector<CatalogOwner> fighters = texture_catalog().loaded_fighters;
  if (fighters.empty()) return "NO FIGHTERS LOADED YET";
  ExportRun total;
  // Totals add up per fighter and colour. A texture owned with colour -1 is found again for each
  // loaded colour of that fighter, and so counts more than once.
  for (const auto& [code, colour] : fighters) {
    const ExportRun run = export_character_costume(code, colour, texture_mods_settings().export_region);
    total.written += run.written;
    total.found += run.found;
    if (total.failed.empty()) total.failed = run.failed;
    if (run.found > 0) {
      // With two or more fighters loaded no single costume folder covers the export, so the
      // message names the folder above them. Fighters with nothing found leave the text alone.
      total.shown = fighters.size() >= 2
                        ? export_display_path(texture_packs().packs_folder / "exports" / "characters")
                        : run.shown;
    }
  }
  written = total.written;
  return logged(export_message(total, "FIGHTER"));
}

std::string reload_texture_packs() {
  // The packs are read again before the textures are asked to reload, so the reload and the
  // summary both follow the new packs.
  load_texture_packs();
  request_texture_reload();
  return "RELOADED: " + texture_mods_summary();
}

// Called by learn_catalog_texture for each new entry. The mode is a pair of bits: 1 exports
// fighters, 2 exports the HUD, 3 both and 0 neither. Nothing is written during online versus.
void auto_export_entry(const CatalogEntry& entry) {
  const kelprun::i32 mode = texture_mods_settings().auto_export;
  if (mode == 0 || entry.owners.empty() || online_versus()) return;
  const CatalogPicture& o = entry.owners.front();
  std::filesystem::path folder;
  ExportResult result;
  if (o.owner == "hud") {
    if ((mode & 2) == 0) return;
    folder = hud_export_folder(o.region);
    result = export_texture_pack(folder, std::string("Battle HUD: ") + export_region_title(o.region), "", -1,
                                 {{&entry, o.name}});
  } else {
    const kelprun::i32 region = texture_mods_settings().export_region;
    // The region setting narrows fighters only; HUD entries have returned or been exported above
    // without it.
    if ((mode & 1) == 0 || (region != 0 && region != o.region)) return;
    int colour = o.colour;
    // A picture for all colours still needs one costume folder. It takes the colour of the
    // longest-held loaded entry for that fighter, or colour 0 if none is loaded.
    if (colour == -1) {
      const auto& fighters = texture_catalog().loaded_fighters;
      const auto loaded = std::find_if(fighters.begin(), fighters.end(), [&](const CatalogOwner& f) { return f.first == o.owner; });
      colour = loaded == fighters.end() || loaded->second < 0 ? 0 : loaded->second;
    }
    folder = costume_export_folder(o.owner, colour) / region_folder_name(o.region);
    result = export_texture_pack(folder, costume_title(o.owner, colour, o.region), o.owner, colour, {{&entry, o.name}});
  }
  if (result.list_failed) show_message("COULD NOT WRITE " + export_display_path(folder) + "textures.ini", 3.0);
  // A texture already on disk writes nothing, so it shows no message and leaves the running total
  // as it was.
  if (result.written <= 0) return;
  AutoExportMemory& memory = auto_export_memory();
  const std::string shown = export_display_path(folder);
  // Single textures written one after another to a folder show 1, 2, 3. A write elsewhere starts
  // again at 1, and so does coming back to the first folder.
  if (shown != memory.shown) memory.running = 0;
  memory.shown = shown;
  memory.running += result.written;
  show_message("EXPORTED " + texture_count_text(static_cast<kelprun::u64>(memory.running)) + " TO " + shown, 3.0);
}

void reset_auto_export_memory() { auto_export_memory() = {}; }

}  // namespace talvok
