#pragma once
#include "talvok/kernel/kernel_state.h"

namespace talvok {

// The shared constant bodies: each only sets v0. Other services register them too (the
// disc's medium check answers with hle_return_1).
void hle_return_0(kelprun::Runtime& runtime, AllegrexContext& ctx);
void hle_return_1(kelprun::Runtime& runtime, AllegrexContext& ctx);
void hle_return_2(kelprun::Runtime& runtime, AllegrexContext& ctx);

}  // namespace talvok
