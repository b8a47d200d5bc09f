// TalvokNative run as a child on the golden frames' 3D scene (guest/world_scene.h), from a disc
// of the instance scenes' models and motions and a textured panel: the scene made by commands
// alone and the same scene made by direct calls are shown one after the other, and both equal
// the golden picture pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gmo_models.h"
#include "instance_scene_pack.h"
#include "kelprun/env.h"
#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace {

namespace fs = std::filesystem;
namespace aw = talvok::asset_writer;
using kelprun::u8;

// The frames after the graphics' start: the scene by commands, then by direct calls.
constexpr int kByCommands = 2, kByDirectCalls = 3;

// "panel.gmo": one bone drawing a quad of part group 2 ("_a02") facing the camera, culling off,
// textured with the small GIM and lit white.
std::string panel_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";  // node 0
  root.draw_parts = {0};
  m.bones = {root};
  std::vector<float> v;
  const float corners[4][2] = {{-0.6f, -0.6f}, {0.6f, -0.6f}, {-0.6f, 0.6f}, {0.6f, 0.6f}};
  for (const auto& c : corners) v.insert(v.end(), {c[0] > 0 ? 1.0f : 0.0f, c[1] > 0 ? 0.0f : 1.0f, 0, 0, -1, c[0], c[1], 0});
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  aw::GmoPartSpec part;
  part.name = "GMOP_a02";
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  mesh.draws = {{aw::kGmoDrawArrays, 0, 0x104, 4, 1, {0}}};
  mesh.overrides = {{3, 0}};
  part.meshes = {mesh};
  part.arrays = {{32u << 24 | 0x1E0 | 3u, bytes}};  // uv, normal, position as floats
  m.parts = {part};
  aw::GmoMaterialSpec material;
  material.diffuse = aw::GmoColour{std::nullopt, 0xFFFFFFFF};
  aw::GmoLayerSpec layer;
  layer.texture = 0;
  material.layers = {layer};
  m.materials = {material};
  m.textures = {{std::string("panel.gim"), gmo_test::small_gim()}};
  const std::vector<u8> file = aw::write_gmo_model(m);
  return std::string(file.begin(), file.end());
}

std::string world_pack() {
  std::vector<talvok::disc_writer::FpkMember> members = instance_test::battle_scene_members();
  members.push_back({"panel.gmo", panel_model(), false});
  return talvok::disc_writer::write_fpk(members);
}

// TALVOK_WRITE_SCRIPT_WORLD_GOLDENS names a folder that gets the frame under the golden's name
// instead, to be looked at before it replaces the golden.
TEST(ScriptWorldSceneNative, CommandsDrawWhatDirectCallsDrawAndTheGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result =
      instance_test::run_native_scene(SCRIPT_WORLD_NATIVE_PATH, SCRIPT_WORLD_EBOOT_PATH, world_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kByDirectCalls) + " frames, "), std::string::npos) << result.out;
  const fs::path golden = fs::path(SCRIPT_WORLD_GOLDENS) / "script_world.png";
  if (const auto write_to = kelprun::env_value("TALVOK_WRITE_SCRIPT_WORLD_GOLDENS")) {
    fs::copy_file(instance_test::scene_dump(dir.path(), kByCommands), fs::path(*write_to) / golden.filename(),
                  fs::copy_options::overwrite_existing);
  }
  const std::string by_commands = instance_test::file_bytes(instance_test::scene_dump(dir.path(), kByCommands));
  ASSERT_FALSE(by_commands.empty());
  instance_test::expect_dump_equals_golden(dir.path(), kByDirectCalls, instance_test::scene_dump(dir.path(), kByCommands));
  instance_test::expect_dump_equals_golden(dir.path(), kByCommands, golden);
}

}  // namespace
