// TalvokNative on the recompiled local-play scene instead of the game.
#include "local_play_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_local_play_scene::kExpectedDigest,
                                         &recompiled_local_play_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
