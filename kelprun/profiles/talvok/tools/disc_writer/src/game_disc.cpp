/*
 * Turns a GameDiscSpec into an image by adding files to one IsoWriter in layers: identification
 * files, game data, then the extra files. The order matters because a later file replaces an
 * earlier one at the same path.
 */
#include "talvok/disc_writer/game_disc.h"

#include <algorithm>

#include "talvok/disc_writer/game_data.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/disc_writer/psf_writer.h"
#include "talvok/disc_writer/sector_list.h"

namespace talvok::disc_writer {

std::string build_game_disc(const GameDiscSpec& spec) {
  IsoWriter writer;
  if (spec.umd_data) writer.add_file("UMD_DATA.BIN", *spec.umd_data);
  if (spec.param_sfo) {
    std::vector<PsfEntry> entries{{"CATEGORY", std::string("UG")},
                                  {"PARENTAL_LEVEL", kelprun::u32{5}},
                                  {"TITLE", std::string("Talvok 7")}};
    if (spec.disc_id) entries.push_back({"DISC_ID", *spec.disc_id});
    if (spec.app_version) entries.push_back({"APP_VER", *spec.app_version});
    writer.add_file("PSP_GAME/PARAM.SFO", write_psf(std::move(entries)));
  }
  std::vector<std::string> listed;
  if (spec.game_data) listed = add_game_data(writer, spec.font_module, spec.character_codes);
  bool own_sector_list = false;
  for (const auto& [path, bytes] : spec.extra_files) {
    writer.add_file(path, bytes);
    own_sector_list |= path == kSectorListPath;
  }
  // build_with_sector_list writes its own list over that path, so a list given by the caller needs
  // the plain build.
  if (!spec.game_data || own_sector_list) return writer.build();
  // Listed paths carry the data folder prefix and unlisted ones do not, so it is cut off before
  // comparing. The pack itself stays on the disc.
  std::erase_if(listed, [&](const std::string& path) {
    return std::ranges::find(spec.unlisted, path.substr(kGameDataFolder.size())) != spec.unlisted.end();
  });
  return writer.build_with_sector_list(listed);
}

}  // namespace talvok::disc_writer
