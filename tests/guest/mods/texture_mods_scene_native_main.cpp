// TalvokNative on the recompiled texture mods scene instead of the game.
#include "talvok/host/talvok_native.h"
#include "texture_mods_scene_generated.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_texture_mods_scene::kExpectedDigest,
                                         &recompiled_texture_mods_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
