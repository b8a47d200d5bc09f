#include "talvok/gpu/frame_steps.h"

#include <array>
#include <utility>

namespace talvok {
namespace {

std::array<FrameStep, kFrameStepCount>& steps() {
  static std::array<FrameStep, kFrameStepCount> table;
  return table;
}

}  // namespace

void set_frame_step(int number, FrameStep step) {
  if (number >= 1 && number <= kFrameStepCount) steps()[static_cast<std::size_t>(number - 1)] = std::move(step);
}

void reset_frame_steps() { steps() = {}; }

void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  for (const FrameStep& step : steps()) {
    if (step) step(runtime, shown);
  }
}

}  // namespace talvok
