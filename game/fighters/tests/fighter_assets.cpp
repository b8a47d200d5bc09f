#include "fighter_assets.h"

#include <fstream>
#include <sstream>

#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighter_assets {

namespace aw = talvok::asset_writer;

std::vector<kelprun::u8> one_bone_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";  // node 0, the root
  root.translation = aw::Vec3{0, 0, 0};
  m.bones = {root};
  return aw::write_gmo_model(m);
}

std::vector<talvok::disc_writer::FpkMember> fighters_members(const std::optional<aw::ColFile>& room) {
  const std::vector<kelprun::u8> gmo = one_bone_model();
  const std::string model(gmo.begin(), gmo.end());
  std::vector<talvok::disc_writer::FpkMember> members = {{"first.gmo", model, false}, {"second.gmo", model, false}};
  if (room.has_value()) {
    const std::vector<kelprun::u8> col = aw::write_col(*room);
    members.push_back({"room.col", std::string(col.begin(), col.end()), false});
  }
  return members;
}

std::string fighters_pack(const std::optional<aw::ColFile>& room) {
  return talvok::disc_writer::write_fpk(fighters_members(room));
}

std::map<int, std::string> character_codes(const std::string& csv_path) {
  std::ifstream csv(csv_path);
  std::map<int, std::string> codes;
  std::string line;
  while (std::getline(csv, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("id,", 0) == 0) continue;
    std::istringstream fields(line);
    std::string id, code;
    std::getline(fields, id, ',');
    std::getline(fields, code, ',');
    codes[std::stoi(id)] = code;
  }
  return codes;
}

std::string holding_package(int words) {
  namespace asm_ = talvok::seq_asm;
  const asm_::Assembly script = asm_::assemble(".program threads=1 globals=" + std::to_string(words) + " stack=4\n  hold\n",
                                               asm_::parse_forms("hold,0,0,\n"));
  return {script.bytes.begin(), script.bytes.end()};
}

}  // namespace fighter_assets
