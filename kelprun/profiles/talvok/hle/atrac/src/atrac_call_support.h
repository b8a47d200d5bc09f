#pragma once
// What the ATRAC handlers share: the id and state checks, out arguments and waits.
#include <string>

#include "kelprun/allegrex_context.h"
#include "talvok/atrac/atrac_context.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"

namespace kelprun {
class Runtime;
class GuestMemory;
}  // namespace kelprun

namespace talvok {

inline constexpr u32 kErrorOutArgument = 0x800200D3;
// What a reinitialisation gives when the engine is busy, holds too many ids or runs in an interrupt.
inline constexpr u32 kErrorReinitBusy = 0x80000021;
inline constexpr u32 kErrorReinitTooMany = 0x80000022;
inline constexpr u32 kErrorReinitInInterrupt = 0x807F00FD;

std::string hex(u32 value);
const char* codec_name(u32 codec);
// A cost in µs at 222 MHz, at the PLL's frequency now.
u64 scaled(u64 cost);
// Charges the engine with the cost and holds the thread (v0 kept) until it is free.
void wait_for_engine(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u64 cost);
// Holds the thread (v0 kept) for that long, unless inside an interrupt handler.
void wait_for(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u64 microseconds);
void put_out(kelprun::GuestMemory& memory, u32 address, u32 value);
bool out_ok(const kelprun::GuestMemory& memory, u32 address);
// The id named by a0 when it is in use, else null with v0 = 0x80630005.
AtracId* id_argument(kelprun::AllegrexContext& ctx);
u32 id_number(const AtracId* id);
// The id with its info record, the state checked (only NO_DATA unless `all_states`); null
// with v0 set when refused.
AtracId* checked_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, AtracContextInfo& info,
                    bool all_states = true);

}  // namespace talvok
