/*
 * Keeps one optional callback per FrameStepName and, when a frame is shown, runs the filled slots
 * in index order, so the numeric value of a name decides when its step runs.
 */
#include "talvok/gpu/frame_steps.h"

#include <array>
#include <utility>

#include "kelprun/hook_registry.h"

namespace talvok {
namespace {

using Installed = kelprun::HookRegistry<std::array<FrameStep, kFrameStepCount>>;

}  // namespace

void set_frame_step(FrameStepName name, FrameStep step) {
  Installed::calls()[static_cast<std::size_t>(name)] = std::move(step);
}

void reset_frame_steps() { Installed::reset(); }

void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  for (const FrameStep& step : Installed::calls()) {
    if (step) step(runtime, shown);
  }
}

}  // namespace talvok
