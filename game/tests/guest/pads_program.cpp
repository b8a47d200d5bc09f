// The pad update over samples the program writes itself, frame by frame: dead zone,
// direction flags, HOME/HOLD, repeat, flick, angle, sector, magnitude, summary and remap.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "core/base/sys_work.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

alignas(64) uint8_t sys_area[0x20000];

struct Frame {
  uint32_t buttons;
  uint8_t x, y;
};

void set_sample(int pad, const Frame& frame) {
  PadSample& sample = GamePadSamples.pads[pad][0];
  memset(&sample, 0, sizeof sample);
  sample.buttons = frame.buttons;
  sample.stick_x = frame.x;
  sample.stick_y = frame.y;
}

void step() {
  GamePadCounters.steps = 1;  // one sample this frame, read by the drawn step
  GameSysWork.logic_steps = 1;
  PadUpdate();
}

void put_record(const PadRecord& r) {
  result_put(r.buttons);
  result_put(r.pressed);
  result_put(r.repeat);
  result_put(static_cast<uint16_t>(r.stick_x) |
             static_cast<uint32_t>(static_cast<uint16_t>(r.stick_y)) << 16);
  result_put(static_cast<uint16_t>(r.angle) | static_cast<uint32_t>(static_cast<uint16_t>(r.sector))
                                                  << 16);
  result_put(static_cast<uint16_t>(r.magnitude) | static_cast<uint32_t>(r.flick_flags) << 16);
}

}  // namespace

extern "C" void test_main(void) {
  // Stick angles come from the arctangent table.
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  GamePads.records[0].source = 0;
  GamePads.records[1].source = -1;
  PadReset();
  // Dead zone: each stick byte through one update.
  const uint8_t bytes[] = {0, 63, 64, 128, 192, 193, 255};
  for (uint8_t b : bytes) {
    set_sample(0, {0, b, 128});
    step();
    result_put(static_cast<uint32_t>(static_cast<uint16_t>(GamePads.records[0].stick_x)));
  }
  result_put(0xAAAA0000u);
  PadReset();
  const Frame frames[] = {
      {0, 128, 128},       // centred
      {0, 0, 128},         // full left at once: a flick to the left
      {0, 255, 128},       // right: angle 0, sector 0
      {0, 128, 255},       // down: angle 90, sector 4
      {0, 255, 255},       // both: magnitude 178
      {0x10000, 0, 0},     // HOME held: sticks 0
      {0x20000, 0, 0},     // HOLD held
      {0x4008, 128, 128},  // CROSS and START: remapped to bits 6 and 14
  };
  for (const Frame& frame : frames) {
    set_sample(0, frame);
    step();
    put_record(GamePads.records[0]);
    result_put(GamePads.remapped[0].buttons);
  }
  result_put(0xAAAA0001u);
  // Repeat: a button held for twelve frames.
  PadReset();
  for (int i = 0; i < 12; ++i) {
    set_sample(0, {0x2000, 128, 128});
    step();
    result_put(GamePads.records[0].repeat);
  }
  result_put(0xAAAA0002u);
  // Two pads in the summary; the third (source -1) stops the update.
  GamePads.records[1].source = 1;
  GamePads.records[2].source = -1;
  GamePads.records[3].source = 3;
  set_sample(0, {0x1000, 0, 128});
  set_sample(1, {0x8000, 255, 128});
  set_sample(3, {0x0100, 128, 128});
  step();
  result_put(GamePads.summary.buttons);
  result_put(static_cast<uint32_t>(static_cast<uint16_t>(GamePads.summary.stick_x)));
  result_put(GamePads.records[3].buttons);
  PadClearLoopFlags();
}
