// TalvokNative on the recompiled menus scene instead of the game.
#include "menus_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_menus_scene::kExpectedDigest,
                                         &recompiled_menus_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
