#include "atrac_call_support.h"

#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/audio/sas.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/system/system.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

u32 state_error(const AtracContextInfo& info) {
  switch (info.state) {
    case kAtracNoData: return kAtracErrorNoData;
    case kAtracLowLevel: return kAtracErrorLowLevel;
    case kAtracForSceSas: return kAtracErrorForSceSas;
    default: return 0;
  }
}

}  // namespace

std::string hex(u32 value) { return kelprun::format_hex32(value); }
const char* codec_name(u32 codec) { return codec == kCodecAtrac3plus ? "ATRAC3plus" : "ATRAC3"; }

u64 scaled(u64 cost) {
  const i32 pll = pll_frequency();
  return cost * 222000000ull / (pll > 0 ? static_cast<u64>(pll) : 222000000ull);
}

// Charges the engine and holds the thread until it is free.
void wait_for_engine(Runtime& runtime, AllegrexContext& ctx, u64 cost) {
  const u64 until = charge_engine_time(scaled(cost));
  if (!in_interrupt()) delay_thread_until(runtime, ctx, until, ctx.v0());
}

void wait_for(Runtime& runtime, AllegrexContext& ctx, u64 microseconds) {
  if (microseconds != 0) finish_after_delay(runtime, ctx, ctx.v0(), microseconds);
}

bool out_ok(const kelprun::GuestMemory& memory, u32 address) { return memory.in_range(address, 4); }

void put_out(kelprun::GuestMemory& memory, u32 address, u32 value) {
  if (memory.in_range(address, 4)) memory.store32(address, value);
}

// The id named by a0 when it is in use, else null with v0 = 0x80630005.
AtracId* id_argument(AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  if (id >= kAtracIds || !atrac_state().ids[id].in_use) {
    ctx.v0() = kAtracErrorBadId;
    return nullptr;
  }
  return &atrac_state().ids[id];
}

// The id with its info record, the state checked; null with v0 set when refused.
AtracId* checked_id(Runtime& runtime, AllegrexContext& ctx, AtracContextInfo& info, bool all_states) {
  AtracId* id = id_argument(ctx);
  if (id == nullptr) return nullptr;
  info = read_context_info(runtime.memory, id->context);
  const u32 error = all_states ? state_error(info) : (info.state == kAtracNoData ? kAtracErrorNoData : 0);
  if (error != 0) {
    ctx.v0() = error;
    return nullptr;
  }
  return id;
}

u32 id_number(const AtracId* id) { return static_cast<u32>(id - atrac_state().ids.data()); }

}  // namespace talvok
