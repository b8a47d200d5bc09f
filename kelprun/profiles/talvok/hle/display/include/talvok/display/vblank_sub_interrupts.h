#pragma once
#include <array>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

inline constexpr kelprun::u32 kVblankInterrupt = 30;
inline constexpr kelprun::u32 kVblankSubInterrupts = 16;

struct VblankSubInterrupt {
  kelprun::u32 handler = 0;  // 0: not registered
  kelprun::u32 argument = 0;
  bool enabled = false;
};

struct VblankSubInterruptState {
  std::array<VblankSubInterrupt, kVblankSubInterrupts> slots{};
  kelprun::u64 event = 0;  // the timed event of the next blank, 0 when none is due
  kelprun::u64 raised = 0;  // handler runs queued
};

VblankSubInterruptState& vblank_sub_interrupts();

// The four sub-interrupt calls of the vertical blank (interrupt 30; handler (sub-interrupt,
// argument)). Every blank that begins while a handler is enabled queues each enabled handler
// in slot order.
void install_vblank_sub_interrupts(kelprun::Runtime& runtime);

}  // namespace talvok
