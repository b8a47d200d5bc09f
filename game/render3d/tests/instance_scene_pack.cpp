/*
 * Writes the models and animation files of the test scenes and packs them in memory. Both packs
 * start from the same two models; the battle scene adds two root motions, a one-bone prop and the
 * keys that move it.
 */
#include "instance_scene_pack.h"

#include <vector>

#include "instance_models.h"
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/asset_writer/motion_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace instance_test {

namespace {

std::vector<talvok::disc_writer::FpkMember> scene_models() {
  const std::vector<std::string> chain = {"Y", "GMOP_rz0b1", "GMOP_o01x"};
  const auto figure = named_model(chain, chain);
  const std::vector<std::string> row = {"Y", "GMOP_back", "GMOP_rc1"};
  // "block" is no bone's name, so that part goes to bone 0, "Y"; the other two match their bones.
  // A culled name has to equal a part's name exactly to have an effect.
  const auto block = named_model(row, {"block", "GMOP_back", "GMOP_rc1"}, true, {"GMOP_back"});
  return {{"figure.gmo", std::string(figure.begin(), figure.end()), false},
          {"block.gmo", std::string(block.begin(), block.end()), false}};
}

// A linear rotation track of the root (the bone "Y") about an axis, from no turn to `degrees`
// in a second.
talvok::asset_writer::MotMotionSpec turning(float x, float y, float z, float degrees) {
  // The axis is the same in both keys, so only the fourth number, the angle, changes: for 180
  // degrees it is 90 at half a second.
  return {true, 0.0f, 1.0f, {{0x2000004, 0, {0.0f, 1.0f}, {{x, y, z, 0.0f}, {x, y, z, degrees}}}}};
}

}  // namespace

std::string instance_scene_pack() { return talvok::disc_writer::write_fpk(scene_models()); }

// The prop's keys: over 30 frames it rises by 1 and turns a quarter about y.
talvok::asset_writer::BamFileSpec rising() {
  talvok::asset_writer::BamRecordSpec root;
  root.channels[0] = {{0.0f, {0.0f, 1.2f, -1.5f}}, {30.0f, {0.0f, 2.2f, -1.5f}}};
  root.channels[1] = {{0.0f, {1.0f, 1.0f, 1.0f}}, {30.0f, {1.0f, 1.0f, 1.0f}}};
  root.channels[2] = {{0.0f, {0.0f, 0.0f, 0.0f}}, {30.0f, {0.0f, 90.0f, 0.0f}}};
  return {false, 0, {root}};
}

std::vector<talvok::disc_writer::FpkMember> battle_scene_members() {
  std::vector<talvok::disc_writer::FpkMember> members = scene_models();
  // A motion's number is its place in this list, so the half turn has to stay ahead of the tilt.
  const auto turns = talvok::asset_writer::write_mot({0, 0, {turning(0, 1, 0, 180), turning(0, 0, 1, 90)}});
  members.push_back({"turns.mot", std::string(turns.begin(), turns.end()), false});
  const auto prop = named_model({"Y"}, {"Y"});
  members.push_back({"prop.gmo", std::string(prop.begin(), prop.end()), false});
  const auto keys = talvok::asset_writer::write_bam(rising());
  members.push_back({"rise.bam", std::string(keys.begin(), keys.end()), false});
  return members;
}

std::string battle_scene_pack() { return talvok::disc_writer::write_fpk(battle_scene_members()); }

}  // namespace instance_test
