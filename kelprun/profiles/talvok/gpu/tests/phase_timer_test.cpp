/*
 * Replays scripted start, switch and stop calls on a phase timer and checks the total of each
 * phase. Readings are passed in rather than taken from a clock, so the results are exact. The
 * timer adds into an array the caller owns, and its elapsed time must equal the sum of that array.
 */
#include "talvok/gpu/phase_timer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace talvok {
namespace {

using kelprun::u64;

// One step of a timer's life: what it is told at which reading.
struct Step {
  // A stop ignores the phase, so the cases pass 0 there.
  enum Kind { kStart, kSwitch, kStop } kind;
  int phase;
  // Two running counters, wall time and then drawing time. From {100, 40} to {300, 90} a phase
  // gains 200 - 50 = 150.
  ProfileReading at;
};

// Totals are indexed by phase: framebuffers 0, reskin 1, hash 2, decode 3. In the switch case each
// reading both closes one phase and opens the next, giving 50 - 20 = 30, then 30 - 0 = 30, then
// 120 - 10 = 110.
TEST(PhaseTimer, PhasesCountTheirWallTimeLessTheDrawingWithinThem) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::array<u64, kTexturePhaseCount> totals;
  };
  const Case cases[] = {
      {"one phase", {{Step::kStart, kPhaseHash, {100, 0}}, {Step::kStop, 0, {130, 0}}}, {0, 0, 30, 0}},
      {"drawing inside is not counted",
       {{Step::kStart, kPhaseDecode, {100, 40}}, {Step::kStop, 0, {300, 90}}},
       {0, 0, 0, 150}},
      {"a switch closes the running phase",
       {{Step::kStart, kPhaseFramebuffers, {0, 0}},
        {Step::kSwitch, kPhaseHash, {50, 20}},
        {Step::kSwitch, kPhaseDecode, {80, 20}},
        {Step::kStop, 0, {200, 30}}},
       {30, 0, 30, 110}},
      {"stop twice counts once", {{Step::kStart, kPhaseReskin, {10, 0}}, {Step::kStop, 0, {15, 0}}, {Step::kStop, 0, {99, 0}}},
       {0, 5, 0, 0}},
      {"stop before start counts nothing", {{Step::kStop, 0, {50, 0}}}, {0, 0, 0, 0}},
      {"a switch after a stop starts the new phase only",
       {{Step::kStart, kPhaseHash, {0, 0}}, {Step::kStop, 0, {10, 0}}, {Step::kSwitch, kPhaseDecode, {40, 0}},
        {Step::kStop, 0, {45, 0}}},
       {0, 0, 10, 5}},
      // Drawing measured as longer than the phase (clocks read apart) counts as nothing, not as
      // a wrapped-around total.
      {"more drawing than wall time", {{Step::kStart, kPhaseDecode, {0, 0}}, {Step::kStop, 0, {10, 25}}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<u64, kTexturePhaseCount> totals{};
    PhaseTimer timer(totals);
    for (const Step& step : c.steps) {
      if (step.kind == Step::kStart) timer.start(step.phase, step.at);
      if (step.kind == Step::kSwitch) timer.switch_to(step.phase, step.at);
      if (step.kind == Step::kStop) timer.stop(step.at);
    }
    // Compared as a whole array, so time credited to the wrong phase fails too.
    EXPECT_EQ(totals, c.totals);
    u64 sum = 0;
    for (u64 t : c.totals) sum += t;
    EXPECT_EQ(timer.elapsed(), sum);
  }
}

}  // namespace
}  // namespace talvok
