/*
 * Answers the guest's requests to load utility modules by bookkeeping alone; no module code is
 * loaded. load_utility_module looks the id up in a fixed table, checks it against the modules
 * recorded in the shared state, reserves the guest memory the table asks for and records its
 * address. A refusal changes nothing but a counter. Both outcomes are printed and returned, and
 * module_load_delay supplies the delay that goes with the result.
 */
#include "talvok/utility/utility_modules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "talvok/kernel/partition.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_state.h"

namespace talvok {
namespace {

// Each row gives the id, the bytes of guest memory to reserve, the name for the log and the ids
// that must be loaded first. A size of 0 reserves nothing.
constexpr UtilityModule kModules[] = {
    {0x100, 0x14000, "net_common", {}},
    {0x101, 0x20000, "net_adhoc", {}},
    {0x102, 0x58000, "net_inet", {}},
    {0x103, 0x6000, "net_parse_uri", {}},
    {0x104, 0x2000, "net_parse_http", {}},
    {0x105, 0x28000, "net_http", {0x102, 0x103, 0x104}},
    {0x106, 0x44000, "net_ssl", {0x102}},
    {0x107, 0x10000, "unk_0x107", {}},
    {0x108, 0x8000, "usb_pspcm", {0x100, 0x102, 0x103, 0x104, 0x105}},
    {0x200, 0, "usb_mic", {}},
    {0x201, 0, "usb_cam", {}},
    {0x202, 0, "usb_gps", {}},
    {0x203, 0, "usb_unk_0x203", {}},
    {0x2FF, 0, "unk_0x2ff", {}},
    {0x300, 0, "av_avcodec", {}},
    {0x301, 0, "av_sascore", {}},
    {0x302, 0x8000, "av_atrac3plus", {0x300}},
    {0x303, 0xC000, "av_mpegbase", {0x300}},
    {0x304, 0x4000, "av_mp3", {}},
    {0x305, 0xA300, "av_vaudio", {}},
    {0x306, 0x4000, "av_aac", {}},
    {0x307, 0, "av_g729", {}},
    {0x308, 0x3C000, "av_mp4", {0x300}},
    {0x3FE, 0, "me_stuff", {}},
    {0x3FF, 0, "me_core", {}},
    {0x400, 0xC000, "np_common", {}},
    {0x401, 0x18000, "np_service", {}},
    {0x402, 0x48000, "np_matching2", {}},
    {0x403, 0xE000, "np_unk_0x403", {}},
    {0x600, 0, "irda", {}},
    {0x601, 0, "unk_0x601", {}},
};

constexpr u32 kMeCore = 0x3FF;

// The order of the tests picks the code: unknown id, already loaded, then prerequisites.
// Prerequisites are not loaded on demand: 0x105 with only 0x102 loaded fails at 0x103. A 0 in the
// list is an unused slot.
u32 check_load(const UtilityModule* module, const UtilityState& state) {
  if (module == nullptr) return kModuleUnknown;
  if (state.loaded_modules.count(module->id) != 0) return kModuleAlreadyLoaded;
  for (u32 prerequisite : module->prerequisites) {
    if (prerequisite != 0 && state.loaded_modules.count(prerequisite) == 0) return kModulePrerequisiteMissing;
  }
  return 0;
}

}  // namespace

std::span<const UtilityModule> utility_module_table() { return kModules; }

const UtilityModule* find_utility_module(u32 id) {
  const auto found = std::find_if(std::begin(kModules), std::end(kModules),
                                  [id](const UtilityModule& m) { return m.id == id; });
  return found == std::end(kModules) ? nullptr : found;
}

u32 load_utility_module(u32 id) {
  UtilityState& state = utility_state();
  const UtilityModule* module = find_utility_module(id);
  const u32 result = check_load(module, state);
  u32 address = 0;
  if (result != 0) {
    state.failed_module_loads += 1;
  } else {
    if (module->memory_size != 0) address = allocate_user_memory(module->memory_size);
    // Recorded even when the address is 0, because check_load looks for the id and not the
    // address; modules without memory are thus also refused a second time.
    state.loaded_modules[id] = address;
    const auto& tell_atrac = utility_hooks().atrac_set_context_memory;
    // The hook is optional, so it is tested before the call.
    if (id == kModuleAtrac3Plus && tell_atrac) tell_atrac(address);
  }
  std::string line = "[utility] load module " + kelprun::format_hex32(id) + " (" +
                     (module != nullptr ? module->name : "unknown id") + ") -> " + kelprun::format_hex32(result);
  if (result == 0 && address != 0) {
    line += ", " + kelprun::format_hex32(module->memory_size) + " bytes at " + kelprun::format_hex32(address);
  }
  std::printf("%s\n", line.c_str());
  return result;
}

// Unknown ids and refused loads get the 25000 delay as well, since the result plays no part here.
u64 module_load_delay(u32 id) { return id == kMeCore ? 130 : 25000; }

}  // namespace talvok
