#include <algorithm>

#include "sixty_hz_rules_table.h"
#include "talvok/determinism/sixty_hz_sites.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// The tripwire's sites by their numbers, in the order the summary lists them.
constexpr std::array<u32, kTripwireSites> kTripwireNumbers = {0x088FB81C, 0x088FBD58, 0x0896D850, 0x0896D868,
                                                             0x0896E19C};

const RescaleRow* row_numbered(u32 number) {
  for (const RescaleRow& row : kRescaleRows) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// This build's address of a numbered site; 0 when its label is not defined.
u32 bound_site(const LabelAddress& label_address, u32 number) {
  const RescaleRow* row = row_numbered(number);
  return row == nullptr ? 0 : label_address(row->label).value_or(0);
}

}  // namespace

SixtyHzSites bind_sixty_hz_sites(const LabelAddress& labels) {
  const LabelAddress label_address = labels ? labels : [](std::string_view) { return std::optional<u32>(); };
  SixtyHzSites sites;
  sites.rule_rows = kRescaleRows.size();
  for (const RescaleRow& row : kRescaleRows) {
    const std::optional<u32> address = label_address(row.label);
    if (!address) continue;
    // A W word that numbers a site names it: bound with it, or left as the number when unbound.
    const u32 bound_w = row_numbered(row.w) != nullptr ? bound_site(label_address, row.w) : 0;
    const u32 w = bound_w != 0 ? bound_w : row.w;
    sites.rules.push_back({*address, row.kind, row.a, row.d, row.b, w});
  }
  for (std::size_t i = 0; i < kTripwireSites; ++i) sites.tripwire[i] = bound_site(label_address, kTripwireNumbers[i]);
  sites.tripwire_numbers = kTripwireNumbers;
  sites.script_step = label_address("SeqRunFrame").value_or(TALVOK_GUEST_SEQ_RUN_FRAME);
  sites.part_reset = label_address("LytPartInit").value_or(0);
  sites.life_decrement = label_address("LytPartLifeDecrement").value_or(0);
  sites.draw_flag_test = label_address("LytPartDrawFlagTest").value_or(0);
  return sites;
}

void order_sixty_hz_sites(SixtyHzSites& sites) {
  std::sort(sites.rules.begin(), sites.rules.end(),
            [](const RescaleSite& a, const RescaleSite& b) { return a.address < b.address; });
}

}  // namespace talvok
