// TalvokNative on the recompiled online entry scene instead of the game.
#include "online_entry_scene_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_online_entry_scene::kExpectedDigest,
                                         &recompiled_online_entry_scene::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
