/*
 * Runs assign_pad_slots through sequences of device changes and checks all four slots after each
 * change. One slot array lives through a whole scenario, so each step starts from the result of
 * the step before, and reordering or removing a step changes what the later ones test. A new
 * run_scenario call starts again from default slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "talvok/pads/pad_slots.h"

namespace talvok {
namespace {

struct Step {
  const char* name;
  std::vector<int> xinput;  // user indices with an XInput pad
  std::vector<PadCandidate> devices;
  // Expected (a, b) per slot; a = -2 marks an XInput slot.
  int expected[4][2];
};

void run_scenario(const std::vector<Step>& steps) {
  PadSlot slots[4];
  for (const Step& step : steps) {
    bool taken[4] = {};
    // The indices are used unchecked, so a step may name only 0 to 3.
    for (int n : step.xinput) taken[n] = true;
    assign_pad_slots(taken, step.devices.data(), step.devices.size(), slots);
    for (int n = 0; n < 4; ++n) {
      // The mark -2 exists only in these tables: {-2, -1} expects xinput set and both a and b at
      // -1.
      const bool xinput = step.expected[n][0] == -2;
      EXPECT_EQ(slots[n].xinput, xinput) << step.name << " slot " << n;
      EXPECT_EQ(slots[n].a, xinput ? -1 : step.expected[n][0]) << step.name << " slot " << n;
      EXPECT_EQ(slots[n].b, step.expected[n][1]) << step.name << " slot " << n;
    }
  }
}

constexpr PadKind kSense = PadKind::dualsense, kPro = PadKind::switch_pro,
                  kDs4 = PadKind::dualshock4, kGeneric = PadKind::generic,
                  kLeftJoy = PadKind::joycon_left, kRightJoy = PadKind::joycon_right;

TEST(PadSlots, PadsAroundXInputKeepTheirSlots) {
  // A pad that leaves does not pull the others forward: slot 1 stays empty once pad 0 goes. Pad 1
  // moves there only when XInput takes slot 2 from it.
  run_scenario({
      {"two pads", {0}, {{0, kSense}, {1, kPro}}, {{-2, -1}, {0, -1}, {1, -1}, {-1, -1}}},
      {"a third arrives", {0}, {{0, kSense}, {1, kPro}, {2, kDs4}},
       {{-2, -1}, {0, -1}, {1, -1}, {2, -1}}},
      {"pad 0 goes", {0}, {{1, kPro}, {2, kDs4}}, {{-2, -1}, {-1, -1}, {1, -1}, {2, -1}}},
      {"XInput in slot 2", {0, 2}, {{1, kPro}, {2, kDs4}}, {{-2, -1}, {1, -1}, {-2, -1}, {2, -1}}},
  });
  // Pad 1 keeps slot 2, so the displaced pad 0 has only slot 3 left.
  run_scenario({
      {"xinput 0, two pads", {0}, {{0, kSense}, {1, kPro}}, {{-2, -1}, {0, -1}, {1, -1}, {-1, -1}}},
      {"XInput on 1 moves its pad to slot 3", {0, 1}, {{0, kSense}, {1, kPro}},
       {{-2, -1}, {-2, -1}, {1, -1}, {0, -1}}},
  });
}

TEST(PadSlots, AFifthPadGetsNoSlot) {
  // Device 4 is missing from the expected slots, as the first four of the list fill them.
  run_scenario({{"four",
                 {},
                 {{0, kSense}, {1, kDs4}, {2, kPro}, {3, kGeneric}, {4, kGeneric}},
                 {{0, -1}, {1, -1}, {2, -1}, {3, -1}}}});
}

TEST(PadSlots, JoyConPairsJoinAndSplit) {
  // When the left half goes, the right one moves from b to a within the same slot: {0, 1} becomes
  // {1, -1}.
  run_scenario({
      {"left alone", {}, {{0, kLeftJoy}}, {{0, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {"right joins", {}, {{0, kLeftJoy}, {1, kRightJoy}}, {{0, 1}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {"left goes", {}, {{1, kRightJoy}}, {{1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
  });
  // A right Joy-Con joins the left one in slot 1 though slot 2 is free.
  run_scenario({
      {"pad and left", {}, {{0, kSense}, {1, kLeftJoy}}, {{0, -1}, {1, -1}, {-1, -1}, {-1, -1}}},
      {"right arrives", {}, {{0, kSense}, {1, kLeftJoy}, {2, kRightJoy}},
       {{0, -1}, {1, 2}, {-1, -1}, {-1, -1}}},
      {"two lefts do not pair", {}, {{0, kSense}, {1, kLeftJoy}, {2, kRightJoy}, {3, kLeftJoy}},
       {{0, -1}, {1, 2}, {3, -1}, {-1, -1}}},
  });
}

}  // namespace
}  // namespace talvok
