#pragma once
#include <string>

#include "kelprun/types.h"

namespace talvok {

// The PSP button a prompt symbol stands for ("×", "○", "□", "△", "L", "R", "START",
// "SELECT"); 0 for anything else.
kelprun::u32 psp_button_from_symbol(const std::string& symbol);

}  // namespace talvok
