// TalvokNative on the recompiled heard program instead of the game. A third argument names
// the program's input (GuestWrites), put into its memory once the executable is loaded.
#include <string>

#include "kelprun/runtime.h"
#include "talvok/host/talvok_native.h"
#include "zqv_guest_writes.h"
#include "zqv_heard_program_generated.h"

namespace {

const char* input_file = nullptr;

void register_with_input(kelprun::Runtime& runtime) {
  recompiled_zqv_heard_program::register_generated_code(runtime);
  if (input_file != nullptr && !zqv_test::GuestWrites::load_and_apply(input_file, runtime.memory))
    runtime.record_error(std::string("the heard program's input could not be read from ") + input_file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) {
    input_file = argv[3];
    argc = 3;
  }
  const talvok::GeneratedProgram program{recompiled_zqv_heard_program::kExpectedDigest, &register_with_input};
  return talvok::run_talvok_native(argc, argv, program);
}
