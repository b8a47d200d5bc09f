// TalvokNative on the recompiled costume scene instead of the game.
#include "game_chain_costume_native_program.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_game_chain_costume_native::kExpectedDigest,
                                         &game_chain_costume_native_register_code};
  return talvok::run_talvok_native(argc, argv, program);
}
