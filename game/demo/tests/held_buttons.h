#pragma once
// The pad's buttons in a fighter's held word, as the recorder's and the brain's logs show it.
#include <cstdint>

namespace demo_held {

constexpr uint32_t kUp = 0x1, kDown = 0x2, kBack = 0x4, kForward = 0x8, kSquare = 0x10, kCircle = 0x40, kCross = 0x80;

}  // namespace demo_held
