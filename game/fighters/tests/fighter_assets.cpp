#include "fighter_assets.h"

#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/disc_writer/fpk_writer.h"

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

std::string fighters_pack(const std::optional<aw::ColFile>& room) {
  const std::vector<kelprun::u8> gmo = one_bone_model();
  const std::string model(gmo.begin(), gmo.end());
  std::vector<talvok::disc_writer::FpkMember> members = {{"first.gmo", model, false}, {"second.gmo", model, false}};
  if (room.has_value()) {
    const std::vector<kelprun::u8> col = aw::write_col(*room);
    members.push_back({"room.col", std::string(col.begin(), col.end()), false});
  }
  return talvok::disc_writer::write_fpk(members);
}

}  // namespace fighter_assets
