// TalvokNative on the recompiled mesh scene instead of the game.
#include "mesh_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_mesh_scene::kExpectedDigest,
                                         &recompiled_mesh_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
