#pragma once
// Where the collision tests put a collision file and a query's arguments in the guest's input
// area, and the stage object's flag word.
#include "kelprun/types.h"
#include "support/guest_call.h"

namespace fighters_test {

using kelprun::u32;

constexpr u32 kFile = GuestCall::kInput + 0x1000, kArgs = GuestCall::kInput + 0x100;
constexpr u32 kObjectFlags = 16;

}  // namespace fighters_test
