// TalvokNative on the recompiled 2D scenes instead of the game.
#include "game_ui2d_scene_native_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_ui2d_scene_native::kExpectedDigest,
                                         &recompiled_game_ui2d_scene_native::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
