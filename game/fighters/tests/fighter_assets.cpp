#include "fighter_assets.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighter_assets {

namespace aw = talvok::asset_writer;

std::vector<kelprun::u8> one_bone_model(kelprun::u32 colour) {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";  // node 0, the root
  root.translation = aw::Vec3{0, 0, 0};
  root.draw_parts = {0};
  m.bones = {root};
  // A board 0.6 wide and 1.6 high across x, facing +x, drawn from both sides.
  std::vector<float> v;
  const float corners[4][2] = {{-0.3f, 0.0f}, {0.3f, 0.0f}, {-0.3f, 1.6f}, {0.3f, 1.6f}};
  for (const auto& c : corners) v.insert(v.end(), {1, 0, 0, 0, c[1], c[0]});
  std::vector<kelprun::u8> vertices(v.size() * 4);
  std::memcpy(vertices.data(), v.data(), vertices.size());
  aw::GmoDrawSpec strip;
  strip.kind = aw::kGmoDrawArrays;
  strip.primitive = 0x104;
  strip.count_a = 4;
  strip.count_b = 1;
  strip.indices = {0};
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  mesh.draws = {strip};
  mesh.overrides = {{3, 0}};
  aw::GmoPartSpec part;
  part.name = "body";
  part.meshes = {mesh};
  part.arrays = {{24u << 24 | 0x1E0, vertices}};
  m.parts = {part};
  aw::GmoMaterialSpec material;
  material.diffuse = aw::GmoColour{std::nullopt, colour};
  m.materials = {material};
  return aw::write_gmo_model(m);
}

std::vector<talvok::disc_writer::FpkMember> fighters_members(const std::optional<aw::ColFile>& room) {
  const std::vector<kelprun::u8> first = one_bone_model(0xFFC0C0C0), second = one_bone_model(0xFF3070E0);
  std::vector<talvok::disc_writer::FpkMember> members = {{"first.gmo", std::string(first.begin(), first.end()), false},
                                                         {"second.gmo", std::string(second.begin(), second.end()), false}};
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
