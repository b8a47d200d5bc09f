#include <cstdio>

#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

namespace {

constexpr u32 kErrorUnknownParam = 0x80110103;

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

void sceUtilityGetSystemParamInt(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  const u32 destination = ctx.a1();
  if (id < 2 || id > 10) {
    std::printf("[utility] system param int %u is not a known id\n", id);
    ctx.v0() = kErrorUnknownParam;
    return;
  }
  if (!runtime.memory.in_range(destination, 4)) {
    runtime.record_error("sceUtilityGetSystemParamInt destination " +
                         kelprun::format_hex32(destination) + " is outside guest memory");
    return;
  }
  const u32 value = system_param_value(id);
  runtime.memory.store32(destination, value);
  system_state().system_param_reads += 1;
  std::printf("[utility] system param int %u -> %u\n", id, value);
  ctx.v0() = 0;
}

void wlan_switch_state(Runtime&, AllegrexContext& ctx) {
  system_state().wlan_switch_reads += 1;
  ctx.v0() = 0;
}

}  // namespace

void install_system_params(Runtime& runtime) {
  kelprun::register_hle(runtime, "sceUtility", 0xA5DA2406, sceUtilityGetSystemParamInt);
  kelprun::register_hle(runtime, "sceWlanDrv", 0xD7763699, wlan_switch_state);
}

}  // namespace talvok
