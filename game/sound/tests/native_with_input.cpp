/*
 * Wraps a program's registration so that run_talvok_native also applies an optional input file to
 * guest memory, straight after the program's own registration.
 */
#include "native_with_input.h"

#include <string>

#include "kelprun/runtime.h"
#include "zqv_guest_writes.h"

namespace zqv_test {
namespace {

// The hook is a plain function pointer and captures nothing, so both values must be set before the
// run.
const char* input_file = nullptr;
void (*register_program)(kelprun::Runtime&) = nullptr;

void register_with_input(kelprun::Runtime& runtime) {
  register_program(runtime);
  if (input_file != nullptr && !GuestWrites::load_and_apply(input_file, runtime.memory))
    runtime.record_error(std::string("the test program's input could not be read from ") + input_file);
}

}  // namespace

int run_native_with_input(int argc, char** argv, const talvok::GeneratedProgram& program) {
  if (argc == 4) {
    input_file = argv[3];
    // Leaves the input path out of the count passed on.
    argc = 3;
  }
  register_program = program.register_code;
  return talvok::run_talvok_native(argc, argv, {program.expected_digest, &register_with_input});
}

}  // namespace zqv_test
