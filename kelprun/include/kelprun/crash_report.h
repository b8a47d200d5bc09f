#pragma once
#include <ostream>
#include <string>

#include "kelprun/error.h"
#include "kelprun/types.h"

namespace kelprun {

class Runtime;
struct AllegrexContext;

// MIPS name of general register 0-31 ("zero", "at", "v0", ... "ra").
const char* gpr_name(u32 index);

// The registered name of the function at exactly pc, or "unknown".
std::string function_name_or_unknown(const Runtime& runtime, u32 pc);

// Appends all 32 general registers, eight to a line, and the note that the registers
// generated code keeps outside the context may be stale after an unwind.
void dump_gprs(std::ostream& out, const AllegrexContext& ctx);

// The Error thrown on out of the function dispatched at dispatch_pc: the original message
// with the function, both addresses and the guest registers as they stood at the throw.
Error enrich_guest_error(const Runtime& runtime, const Error& error, u32 dispatch_pc);

}  // namespace kelprun
