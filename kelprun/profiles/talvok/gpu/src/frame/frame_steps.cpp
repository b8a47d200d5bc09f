/*
 * Keeps one callable for each step name in a shared registry and runs them in the numeric order of
 * the names, whatever order they were set in; a name without a step is skipped.
 */
#include "talvok/gpu/frame_steps.h"

#include <array>
#include <utility>

#include "kelprun/hook_registry.h"

namespace talvok {
namespace {

struct FrameSteps {
  std::array<FrameStep, kFrameStepCount> steps;
};
using Installed = kelprun::HookRegistry<FrameSteps>;

}  // namespace

void set_frame_step(FrameStepName name, FrameStep step) {
  Installed::calls().steps[static_cast<std::size_t>(name)] = std::move(step);
}

void reset_frame_steps() { Installed::reset(); }

void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  for (const FrameStep& step : Installed::calls().steps) {
    if (step) step(runtime, shown);
  }
}

}  // namespace talvok
