#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Executes one command word that the list walker passes on: stores it in the register file
// and carries out the few commands that act at once (addresses, matrix uploads, the CLUT
// load, the texture registers). `operand` is the walker's address operand for the word.
void ge_command(kelprun::Runtime& runtime, kelprun::u32 word, kelprun::u32 operand);

}  // namespace talvok
