// A fresh shooting scene for the tests and the battle benchmark: a known projection (screen
// x = 240 + 100 x, screen y = 136 - 100 y), world-space parts, and a listener task that logs
// the scene's broadcast events.
#pragma once

#include <stdint.h>

#include "ui2d/layout.h"
#include "ui2d/layout_part.h"
#include "ui2d/scn_records.h"

// The code and object of every broadcast of the scene's message, in order.
struct ScnEventLog {
  uint32_t count;
  uint32_t words[2 * 128];
};

extern "C" {
extern ScnEventLog scn_events;

// After the 2D set-up: the records absent, the pending ids and pads clear, the listener
// task made; the game record created.
ScnGame* scn_setup(void);
// A layout of `count` world-space parts.
Layout* scn_layout(uint32_t count);
// Its parts; part n at the returned address + 944 n.
LayoutPart* scn_parts(uint32_t count);
}
