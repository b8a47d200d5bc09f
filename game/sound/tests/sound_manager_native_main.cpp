// TalvokNative on the recompiled sound-manager program instead of the game, with the test's
// input (the case it runs).
#include "native_with_input.h"
#include "sound_manager_program_program.h"

int main(int argc, char** argv) {
  return zqv_test::run_native_with_input(argc, argv,
                                         {recompiled_sound_manager_program::kExpectedDigest,
                                          &sound_manager_program_register_code});
}
