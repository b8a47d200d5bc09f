// TalvokNative on the recompiled frame scene instead of the game.
#include "frame_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_frame_scene::kExpectedDigest,
                                         &recompiled_frame_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
