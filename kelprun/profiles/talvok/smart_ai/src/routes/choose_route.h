#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct AiBrain;
struct SmartAiState;

// One tick's decision for a CPU fighter the smart AI drives: the raw button word.
kelprun::u32 choose_ai_route(SmartAiState& s, const kelprun::GuestMemory& memory, AiBrain& brain, kelprun::u32 fighter,
                             kelprun::u32 opponent, kelprun::i32 tier);

}  // namespace talvok
