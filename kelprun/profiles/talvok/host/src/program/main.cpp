// TalvokNative: the program, linked with the recompiled units of the game's executable.
#include "talvok/host/talvok_native.h"
#include "talvok_generated.h"

int main(int argc, char** argv) {
  const talvok::GeneratedProgram program{talvok_generated::kExpectedDigest,
                                         &talvok_generated::register_generated_code};
  return talvok::run_talvok_native(argc, argv, program);
}
