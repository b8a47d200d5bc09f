#pragma once
#include <cstddef>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

namespace talvok {

// One XInput user slot: a real XInput pad, or up to two HID devices (a Joy-Con pair).
struct PadSlot {
  bool xinput = false;
  kelprun::i32 a = -1;
  kelprun::i32 b = -1;
  bool empty() const { return !xinput && a < 0; }
};

struct PadCandidate {
  kelprun::i32 device = -1;
  PadKind kind = PadKind::none;
};

// Places the candidates around the XInput pads present; devices keep their slots across
// calls while they stay candidates.
void assign_pad_slots(const bool xinput_taken[4], const PadCandidate* candidates,
                      std::size_t count, PadSlot slots[4]);

}  // namespace talvok
