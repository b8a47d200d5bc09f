// TalvokNative on the recompiled 2D scenes instead of the game.
#include "game_ui2d_scene_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_ui2d_scene_native::kExpectedDigest,
                                         &game_ui2d_scene_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
