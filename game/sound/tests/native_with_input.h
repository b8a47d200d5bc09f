#pragma once
// TalvokNative on a recompiled test program instead of the game. A third argument names the
// program's input (GuestWrites), put into its memory once the executable is loaded.
#include "talvok/host/talvok_native.h"

namespace zqv_test {

int run_native_with_input(int argc, char** argv, const talvok::GeneratedProgram& program);

}  // namespace zqv_test
