// TalvokNative on the recompiled particle scenes instead of the game.
#include "game_effect_scene_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_effect_scene_native::kExpectedDigest,
                                         &game_effect_scene_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
