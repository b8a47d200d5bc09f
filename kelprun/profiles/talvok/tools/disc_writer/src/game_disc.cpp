#include "talvok/disc_writer/game_disc.h"

#include "talvok/disc_writer/game_data.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/disc_writer/psf_writer.h"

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
  if (spec.game_data) return writer.build_with_sector_list(add_game_data(writer, spec.font_module));
  return writer.build();
}

}  // namespace talvok::disc_writer
