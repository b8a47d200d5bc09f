// The script tests' disc: the game's data with a pack of assembled scripts ("script/<name>.seq"
// from the build folder) in place of the common pack.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/iso_builder.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"

namespace script_tests {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string scripts_disc(const std::string& built, std::initializer_list<const char*> names) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (const char* name : names) {
    members.push_back({std::string("script/") + name + ".seq", read_file(built + "/" + name + ".seq")});
  }
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

}  // namespace script_tests
