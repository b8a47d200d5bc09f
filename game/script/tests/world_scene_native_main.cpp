// TalvokNative on the recompiled golden frames' 3D scene instead of the game.
#include "game_script_world_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_script_world_native::kExpectedDigest,
                                         &game_script_world_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
