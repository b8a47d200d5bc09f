/*
 * Sets system flags from tables of inclusive ranges. Nothing is cleared, so flags set before the
 * call stay set.
 */
#include "gamedata/gd_flags.h"

#include "battle/battle_state.h"
#include "gamedata/gd_data.h"

namespace {

void set_ranges(const GdFlagRange* ranges, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // The counter is wider than the 16-bit bounds, so a range ending at 65535 still terminates.
    for (uint32_t flag = ranges[i].first; flag <= ranges[i].last; ++flag) BtlSetSysFlag(flag);
  }
}

}  // namespace

extern "C" {

void GdDefaultFlags(void) { set_ranges(kGdDefaultFlags, kGdDefaultFlagRows); }

void GdNewGameFlags(int32_t mode) {
  GdDefaultFlags();
  if (mode == 0) set_ranges(kGdNewGameFlags0, kGdNewGameFlagRows0);
  if (mode == 1) set_ranges(kGdNewGameFlags1, kGdNewGameFlagRows1);
}

}
