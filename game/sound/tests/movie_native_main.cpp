// TalvokNative on the recompiled movie program instead of the game.
#include "game_movie_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_movie_native::kExpectedDigest,
                                         &game_movie_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
