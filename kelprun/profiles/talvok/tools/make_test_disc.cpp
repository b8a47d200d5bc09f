// Writes the synthetic disc image that the program's own test start runs on: an ISO 9660 image
// whose UMD_DATA.BIN and PSP_GAME/PARAM.SFO identify the game's disc in version 1.01, with the
// game's common packs, a fighter package per character code of the game's characters table,
// their fpack/sector.lst and the font library module it is given. With a pack list (the demo's
// disc_packs.csv) the packs it names are made of the files it names, in the folder given
// beside it, in place of the test packs of the same paths; a row without a member puts its file
// on the disc as it is, at the path in its first column.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/disc_writer/game_disc.h"

namespace {

// The codes of characters 1-91 of game/data/characters.csv (its second column).
std::vector<std::string> character_codes(std::istream& csv) {
  std::vector<std::string> codes;
  bool header = true;
  for (std::string line; std::getline(csv, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::stringstream fields(line);
    std::string id, code;
    std::getline(fields, id, ',');
    std::getline(fields, code, ',');
    if (id != "0") codes.push_back(code);
  }
  return codes;
}

// Rows "pack,member,file" after the header; the packs in the order they first appear, then the
// files that go unpacked (rows with no member).
bool listed_packs(const std::string& list_path, const std::string& folder,
                  std::vector<std::pair<std::string, std::string>>& files) {
  std::ifstream list(list_path);
  if (!list) {
    std::cerr << "make_test_disc: cannot read " << list_path << "\n";
    return false;
  }
  std::vector<std::string> order;
  std::map<std::string, std::vector<talvok::disc_writer::FpkMember>> packs;
  std::vector<std::pair<std::string, std::string>> loose;
  bool header = true;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::stringstream fields(line);
    std::string pack, member, file;
    std::getline(fields, pack, ',');
    std::getline(fields, member, ',');
    std::getline(fields, file, ',');
    std::ifstream in(folder + "/" + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (!in || bytes.empty() || pack.empty()) {
      std::cerr << "make_test_disc: " << list_path << ": cannot read " << pack << " " << member << " from " << file
                << "\n";
      return false;
    }
    if (member.empty()) {
      loose.emplace_back(std::string(talvok::disc_writer::kGameDataFolder) + pack, bytes);
      continue;
    }
    if (!packs.contains(pack)) order.push_back(pack);
    packs[pack].push_back({member, bytes});
  }
  for (const std::string& pack : order) {
    files.emplace_back(std::string(talvok::disc_writer::kGameDataFolder) + pack, talvok::disc_writer::write_fpk(packs[pack]));
  }
  files.insert(files.end(), loose.begin(), loose.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::cerr << "usage: make_test_disc <output.iso> <libfont.prx> <characters.csv> [<packs.csv> <folder>]\n";
    return 2;
  }
  std::ifstream csv(argv[3]);
  const std::vector<std::string> codes = character_codes(csv);
  if (codes.empty()) {
    std::cerr << "make_test_disc: no characters in " << argv[3] << "\n";
    return 1;
  }
  std::ifstream font(argv[2], std::ios::binary);
  const std::string font_module((std::istreambuf_iterator<char>(font)), {});
  if (!font || font_module.empty()) {
    std::cerr << "make_test_disc: cannot read " << argv[2] << "\n";
    return 1;
  }
  talvok::disc_writer::GameDiscSpec spec;
  spec.disc_id = "QXRV52804";
  spec.app_version = "1.01";
  spec.game_data = true;
  spec.font_module = font_module;
  spec.character_codes = codes;
  if (argc == 6 && !listed_packs(argv[4], argv[5], spec.extra_files)) return 1;
  const std::string image = talvok::disc_writer::build_game_disc(spec);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::cerr << "make_test_disc: cannot write " << argv[1] << "\n";
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
