#include "scene_disc.h"

#include "col_fixtures.h"
#include "fighter_assets.h"
#include "support/iso_builder.h"
#include "talvok/disc_writer/game_data.h"

namespace fighter_assets {

std::string two_fighter_disc(const std::string& characters_csv) {
  const std::map<int, std::string> codes = character_codes(characters_csv);
  std::vector<talvok::disc_writer::FpkMember> members = fighters_members(col_fixtures::grid_room());
  for (int id : {1, 2}) members.push_back({"chr/" + codes.at(id) + "/0000.seq", holding_package()});
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

}  // namespace fighter_assets
