// TalvokNative on the recompiled tone program instead of the game.
#include "audio_tone_generated.h"
#include "talvok/host/talvok_native.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{recompiled_audio_tone::kExpectedDigest,
                                         &recompiled_audio_tone::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
