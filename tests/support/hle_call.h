#pragma once
#include <initializer_list>
#include <string_view>

#include "kelprun/runtime.h"

namespace test_support {

// Calls the host handler registered for (module, NID) as an import call would, with the
// arguments in a0, a1, ... (then t0-t3). False when no handler is registered.
bool call_handler(kelprun::Runtime& runtime, std::string_view module, kelprun::u32 nid,
                  std::initializer_list<kelprun::u32> args);

}  // namespace test_support
