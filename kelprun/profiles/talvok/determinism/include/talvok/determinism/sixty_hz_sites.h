#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A rescaling rule bound to this build: the probe site's address and the rule's fields, with a
// W word that names a site translated to that site's address.
struct RescaleSite {
  kelprun::u32 address = 0;
  kelprun::i32 kind = 0;
  kelprun::u8 a = 0;
  kelprun::i32 d = 0;
  kelprun::u8 b = 0;
  kelprun::u32 w = 0;
};

inline constexpr std::size_t kTripwireSites = 5;

// The probe sites of this build: the bound rules, the tripwire sites' addresses (0 unbound;
// the summary names an unbound one by its number), the script step and the three sites whose
// hook-log lines give two registers.
struct SixtyHzSites {
  std::vector<RescaleSite> rules;
  std::size_t rule_rows = 0;  // rows of the rules file
  std::array<kelprun::u32, kTripwireSites> tripwire{};
  std::array<kelprun::u32, kTripwireSites> tripwire_numbers{};
  kelprun::u32 script_step = 0;
  kelprun::u32 part_reset = 0;       // hook log: a0, a1
  kelprun::u32 life_decrement = 0;   // hook log: s6, v1
  kelprun::u32 draw_flag_test = 0;   // hook log: s0, v1
};

// The game's address of a label; nothing when the build does not define it.
using LabelAddress = std::function<std::optional<kelprun::u32>(std::string_view label)>;

// Binds the rules file's rows and the named sites through the game's labels.
SixtyHzSites bind_sixty_hz_sites(const LabelAddress& label_address);

// Puts the rules in address order, the order the probe looks a site's rule up in.
void order_sixty_hz_sites(SixtyHzSites& sites);

}  // namespace talvok
