#pragma once
// Where the single-call tests put a fighter object, its owner and a row of fighters in the
// guest's input area.
#include "kelprun/types.h"
#include "support/guest_call.h"

namespace fighters_test {

using kelprun::u32;

constexpr u32 kFighter = GuestCall::kInput + 0x40000, kOwner = kFighter + 0x3000;
constexpr u32 kFighters = GuestCall::kInput + 0x10000;

}  // namespace fighters_test
