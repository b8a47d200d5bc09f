#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvok::disc_writer {

// The files that identify a PSP game disc. A field left empty leaves that file off the disc.
struct GameDiscSpec {
  std::optional<std::string> umd_data = "QXRV-52804|0000000000000001|0001|G";
  bool param_sfo = true;
  std::optional<std::string> disc_id = "QXRV52804";  // PARAM.SFO's DISC_ID
  std::optional<std::string> app_version = "01.01";  // PARAM.SFO's APP_VER
  // The game's data (the common packs, listed in fpack/sector.lst) and, when not empty, the
  // font library module beside them.
  bool game_data = false;
  std::string font_module;
  // The characters' codes: a fighter package each beside the common packs.
  std::vector<std::string> character_codes;
  // Game data paths ("fpack/cmn/sys.fpk") that fpack/sector.lst leaves out.
  std::vector<std::string> unlisted;
  // Path on the disc, bytes; a file of the game data with the same path is replaced, and a
  // given fpack/sector.lst is kept as it is.
  std::vector<std::pair<std::string, std::string>> extra_files;
};

// The whole image of a disc with UMD_DATA.BIN and PSP_GAME/PARAM.SFO as the fields describe it.
std::string build_game_disc(const GameDiscSpec& spec);

}  // namespace talvok::disc_writer
