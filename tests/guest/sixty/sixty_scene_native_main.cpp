// TalvokNative on the recompiled 60 fps scene instead of the game.
#include "sixty_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_sixty_scene::kExpectedDigest,
                                         &recompiled_sixty_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
