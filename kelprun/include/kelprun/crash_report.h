#pragma once
#include "kelprun/error.h"

namespace kelprun {

class Runtime;

// The error thrown out of guest code, with the guest state added to its message.
Error enrich_guest_error(Runtime& runtime, const Error& error);

}  // namespace kelprun
