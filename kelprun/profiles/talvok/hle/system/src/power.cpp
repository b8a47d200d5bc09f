/*
 * Answers the game's power calls from the shared SystemState: fixed battery answers, clock reads,
 * clock changes and callback slots. A clock request is checked, mapped to real rates and stored,
 * and the calling thread is then delayed for as long as a PLL switch takes. Callback uids are only
 * stored in their slots here.
 */
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/clock_rates.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i32;
using kelprun::Runtime;
using kelprun::u32;

namespace {

constexpr const char* kPower = "scePower";
constexpr u32 kErrorSlotTaken = 0x80000020;
constexpr u32 kErrorNoFreeSlot = 0x80000022;
constexpr u32 kErrorSlotNotUsable = 0x80000023;
constexpr u32 kErrorNoCallback = 0x80000100;
constexpr u32 kErrorSlotRange = 0x80000102;

struct PowerConstant {
  u32 nid;
  u32 value;
};

constexpr PowerConstant kConstants[] = {
    {0x87440F5E, 1},    // on external power
    {0x0AFD0D8B, 1},    // a battery is present
    {0x2085D15D, 100},  // battery percent
    {0xD3075926, 0},    // battery not low
};

// One handler kind for the fixed answers: the registration carries the value.
kelprun::HleHandler power_constant(u32 value) {
  // The value is captured by copy, so the handler does not depend on the table entry it came from.
  return [value](Runtime&, AllegrexContext& ctx) { ctx.v0() = value; };
}

void cpu_clock_mhz(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(system_state().cpu_hz / 1000000);
}

void bus_clock_mhz(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(system_state().bus_hz / 1000000);
}

void pll_clock_mhz(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(system_state().pll_hz / 1000000);
}

// The arguments are unsigned, so a negative number from the game arrives as a huge one and fails
// the upper limits.
bool clock_request_valid(u32 pll, u32 cpu, u32 bus) {
  return pll >= 19 && pll <= 333 && cpu >= 1 && cpu <= 333 && cpu <= pll && bus >= 1 && bus <= 166;
}

void set_clock_frequency(Runtime& runtime, AllegrexContext& ctx) {
  const u32 pll = ctx.a0(), cpu = ctx.a1(), bus = ctx.a2();
  if (!clock_request_valid(pll, cpu, bus)) {
    ctx.v0() = kErrorInvalidValue;
    return;
  }
  ctx.v0() = 0;
  SystemState& s = system_state();
  const i32 rate = pll_rate_for(pll);
  // Requests are compared after mapping: 200 on a 222 MHz PLL is no switch, so only the CPU rate
  // changes and there is no delay.
  if (rate == s.pll_hz) {
    s.cpu_hz = cpu_rate_for(cpu, rate);
    return;
  }
  // Must be read before pll_hz is overwritten. Whole MHz match the pairs in pll_switch_time:
  // 266399994 becomes 266.
  const i32 old_mhz = s.pll_hz / 1000000;
  s.pll_hz = rate;
  s.bus_hz = bus_rate_for(rate);  // the bus follows the PLL, not the request
  s.cpu_hz = cpu_rate_for(cpu, rate);
  // An interrupt handler gets the new rates at once, with no thread delay.
  if (in_interrupt()) return;
  delay_thread_until(runtime, ctx, virtual_time() + pll_switch_time(old_mhz, rate / 1000000), 0);
}

void register_power_callback(Runtime&, AllegrexContext& ctx) {
  const i32 slot = static_cast<i32>(ctx.a0());
  const u32 uid = ctx.a1();
  auto& slots = system_state().power_callbacks;
  // The order of the checks decides the error: -2 and 32 are out of range, 16 to 31 are not
  // usable, and a zero uid is refused before any slot is searched, since zero marks a free slot.
  if (slot < -1 || slot > 31) {
    ctx.v0() = kErrorSlotRange;
  } else if (slot >= static_cast<i32>(kPowerCallbackSlots)) {
    ctx.v0() = kErrorSlotNotUsable;
  } else if (uid == 0) {
    ctx.v0() = kErrorNoCallback;
  } else if (slot == -1) {
    // Stands as the answer unless the loop finds a free slot; then v0 is that slot's index,
    // whereas an explicit slot answers 0.
    ctx.v0() = kErrorNoFreeSlot;
    for (u32 i = 0; i < kPowerCallbackSlots; ++i) {
      if (slots[i] != 0) continue;
      slots[i] = uid;
      ctx.v0() = i;
      break;
    }
  } else if (slots[slot] != 0) {
    ctx.v0() = kErrorSlotTaken;
  } else {
    slots[slot] = uid;
    ctx.v0() = 0;
  }
}

}  // namespace

void install_power(Runtime& runtime) {
  for (const PowerConstant& constant : kConstants) {
    kelprun::register_hle(runtime, kPower, constant.nid, power_constant(constant.value));
  }
  kelprun::register_hle(runtime, kPower, 0xFDB5BFE9, cpu_clock_mhz);
  kelprun::register_hle(runtime, kPower, 0xBD681969, bus_clock_mhz);
  kelprun::register_hle(runtime, kPower, 0x34F9C463, pll_clock_mhz);
  kelprun::register_hle(runtime, kPower, 0xEBD177D6, set_clock_frequency);
  kelprun::register_hle(runtime, kPower, 0x04B7766E, register_power_callback);
}

}  // namespace talvok
