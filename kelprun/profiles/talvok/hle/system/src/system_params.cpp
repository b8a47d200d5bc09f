/*
 * Answers the game's questions about its console: integer parameters, nickname, wireless switch,
 * MAC and PSID. Values come from the shared SystemState or are derived from its station number.
 * Each call that writes to memory first checks the whole destination; a bad one is recorded as a
 * runtime error, unlike in the impose and RTC calls, which skip it.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/system/console_identity.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

namespace {

constexpr u32 kErrorUnknownParam = 0x80110103;

// Ids 8 and 9 follow what the game last set through sceImpose. The other accepted ids, apart from
// 6, read as 0.
u32 system_param_value(u32 id) {
  const SystemState& s = system_state();
  switch (id) {
    case 6:
      return 540;
    case 8:
      return s.language;
    case 9:
      return s.confirm_button;
    default:
      return 0;
  }
}

// On false the handlers return at once and leave v0 as it was; the recorded error is the outcome.
bool guest_range(Runtime& runtime, const char* call, u32 address, u32 size) {
  if (runtime.memory.in_range(address, size)) return true;
  runtime.record_error(std::string(call) + " destination " + kelprun::format_hex32(address) +
                       " is outside guest memory");
  return false;
}

void sceUtilityGetSystemParamInt(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  const u32 destination = ctx.a1();
  // The id is checked before the destination, so an unknown id gives an error code even with a bad
  // address. Id 1 belongs to the string call.
  if (id < 2 || id > 10) {
    std::printf("[utility] system param int %u is not a known id\n", id);
    ctx.v0() = kErrorUnknownParam;
    return;
  }
  if (!guest_range(runtime, "sceUtilityGetSystemParamInt", destination, 4)) return;
  const u32 value = system_param_value(id);
  runtime.memory.store32(destination, value);
  system_state().system_param_reads += 1;
  std::printf("[utility] system param int %u -> %u\n", id, value);
  ctx.v0() = 0;
}

// Id 1, the owner's nickname, cut to the buffer and always terminated.
void sceUtilityGetSystemParamString(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  const u32 destination = ctx.a1();
  const u32 size = ctx.a2();
  if (id != 1) {
    std::printf("[utility] system param string %u is not a known id\n", id);
    ctx.v0() = kErrorUnknownParam;
    return;
  }
  // Without this, size - 1 below would wrap to 0xFFFFFFFF and the terminator could land past the
  // buffer.
  if (size == 0) {
    ctx.v0() = kErrorUnknownParam;
    return;
  }
  // The full buffer must lie in guest memory, even if the nickname needs less of it.
  if (!guest_range(runtime, "sceUtilityGetSystemParamString", destination, size)) return;
  const std::string nickname = console_nickname(system_state().station);
  // One byte is kept for the terminator: size 4 turns "Player 1" into "Pla" and a zero.
  const u32 length = std::min<u32>(size - 1, static_cast<u32>(nickname.size()));
  for (u32 i = 0; i < length; ++i) runtime.memory.store8(destination + i, static_cast<kelprun::u8>(nickname[i]));
  runtime.memory.store8(destination + length, 0);
  system_state().system_param_reads += 1;
  ctx.v0() = 0;
}

void wlan_switch_state(Runtime&, AllegrexContext& ctx) {
  // Only the switch call is counted; the MAC and PSID calls leave the statistics alone.
  system_state().wlan_switch_reads += 1;
  ctx.v0() = system_state().wlan_on ? 1 : 0;
}

void wlan_ether_address(Runtime& runtime, AllegrexContext& ctx) {
  const u32 destination = ctx.a0();
  if (!guest_range(runtime, "sceWlanGetEtherAddr", destination, 6)) return;
  const ConsoleMac mac = console_mac(system_state().station);
  for (u32 i = 0; i < mac.size(); ++i) runtime.memory.store8(destination + i, mac[i]);
  ctx.v0() = 0;
}

// Written to the game, never printed: the id is the console's credential.
void open_psid(Runtime& runtime, AllegrexContext& ctx) {
  const u32 destination = ctx.a0();
  if (!guest_range(runtime, "sceOpenPSIDGetOpenPSID", destination, 16)) return;
  const ConsolePsid psid = console_open_psid(system_state().station);
  for (u32 i = 0; i < psid.size(); ++i) runtime.memory.store8(destination + i, psid[i]);
  ctx.v0() = 0;
}

}  // namespace

void install_system_params(Runtime& runtime) {
  kelprun::register_hle(runtime, "sceUtility", 0xA5DA2406, sceUtilityGetSystemParamInt);
  kelprun::register_hle(runtime, "sceUtility", 0x34B78343, sceUtilityGetSystemParamString);
  kelprun::register_hle(runtime, "sceWlanDrv", 0xD7763699, wlan_switch_state);
  kelprun::register_hle(runtime, "sceWlanDrv", 0x0C622081, wlan_ether_address);
  kelprun::register_hle(runtime, "sceOpenPSID", 0xC69BEBCE, open_psid);
}

}  // namespace talvok
