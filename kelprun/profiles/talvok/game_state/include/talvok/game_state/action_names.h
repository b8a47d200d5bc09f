#pragma once
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// The training overlay's short label of a fighter's action number. Numbers without a name of
// their own are told by the kind: 1 to 3 "Attack", 4 "Hit", 5 "Guard", any other "Move".
std::string_view action_label(kelprun::u32 action, int kind);

// The label with kind 0.
std::string_view action_name(kelprun::u32 action);

}  // namespace talvok
