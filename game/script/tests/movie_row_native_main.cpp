// TalvokNative on the recompiled row 61/14 program instead of the game.
#include "game_script_movie_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_script_movie_native::kExpectedDigest,
                                         &game_script_movie_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
