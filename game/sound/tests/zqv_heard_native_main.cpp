// TalvokNative on the recompiled heard program instead of the game, with the test's input.
#include "native_with_input.h"
#include "zqv_heard_program_program.h"

int main(int argc, char** argv) {
  return zqv_test::run_native_with_input(
      argc, argv, {recompiled_zqv_heard_program::kExpectedDigest, &zqv_heard_program_register_code});
}
