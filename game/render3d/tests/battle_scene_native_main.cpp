// TalvokNative on the recompiled battle scene instead of the game.
#include "game_battle_scene_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_battle_scene_native::kExpectedDigest,
                                         &game_battle_scene_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
