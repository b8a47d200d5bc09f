// TalvokNative on the recompiled music-replacement program instead of the game.
#include "bgm_replace_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_bgm_replace::kExpectedDigest,
                                         &recompiled_bgm_replace::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
