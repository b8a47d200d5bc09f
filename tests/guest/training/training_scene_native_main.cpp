// TalvokNative on the recompiled training scene instead of the game.
#include "talvok/host/talvok_native.h"
#include "training_scene_generated.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_training_scene::kExpectedDigest,
                                         &recompiled_training_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
