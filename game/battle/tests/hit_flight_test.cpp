// A launching hit through the battle's passes on the booted kernel, driven by an input script
// on pad 0 (cross pressed once): the melee pass lands fighter 0's attack, the chain's reaction
// sets fighter 1's explicit flight up, it rises, tops out and lands. Every frame both fighters'
// damage, gauge, reaction word, stops, combo counts, height and rise equal a host model; two
// runs hash the same RAM at every frame; the frame at the flight's top equals its golden.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "harness_golden.h"
#include "hit_flight_model.h"
#include "hit_flight_run.h"

namespace {

using hit_flight::FlightRun;

constexpr unsigned kCross = 0x4000, kAirborne = 0x4;
const char* const kScript = "1000-1300:CROSS";
constexpr unsigned kFrames = 90;

const FlightRun& flight() {
  static const FlightRun run = hit_flight::run_flight(kScript, kFrames);
  return run;
}

// The first frame pad 0 holds cross: the frame the attack opens and lands.
int cross_frame(const FlightRun& run) {
  for (std::size_t n = 0; n < run.frames.size(); ++n)
    if ((run.frames[n].fighters[0].pad_buttons & kCross) != 0) return static_cast<int>(n);
  return -1;
}

// The frame at the top of the flight: the first of the highest.
int peak_frame(const FlightRun& run) {
  int peak = 0;
  for (std::size_t n = 1; n < run.hits.size(); ++n)
    if (run.hits[n].fighters[1].height > run.hits[peak].fighters[1].height) peak = static_cast<int>(n);
  return peak;
}

unsigned bits(float v) { return std::bit_cast<unsigned>(v); }

TEST(HitFlight, ALaunchingHitFliesItsTrajectoryAndLandsFrameByFrame) {
  const FlightRun& run = flight();
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.hits.size(), kFrames);
  const int hit = cross_frame(run);
  ASSERT_GT(hit, 0) << "the script presses cross";
  const std::vector<hit_flight::ModelFrame> model = hit_flight::model_frames(hit, kFrames);
  int airborne = 0, rising = 0, falling = 0, landing = -1;
  for (std::size_t n = 0; n < kFrames; ++n) {
    ASSERT_EQ(run.hits[n].event_kind, 0) << "frame " << n << ": no paired event";
    ASSERT_EQ(run.hits[n].event_step, 0) << "frame " << n;
    for (int i = 0; i < kHarnessFighters; ++i) {
      const HitFlightFighter& g = run.hits[n].fighters[i];
      const hit_flight::ModelFighter& m = model[n].fighters[i];
      const std::string at = "frame " + std::to_string(n) + " fighter " + std::to_string(i);
      ASSERT_EQ(g.damage, m.damage) << at;
      ASSERT_EQ(g.pending_damage, m.pending_damage) << at;
      ASSERT_EQ(bits(g.gauge), bits(m.gauge)) << at << " " << g.gauge;
      ASSERT_EQ(g.s548, m.s548) << at;
      ASSERT_EQ(g.stop_counter, m.stop_counter) << at;
      ASSERT_EQ(g.stop_pending, m.stop_pending) << at;
      ASSERT_EQ(g.combo_hits, m.combo_hits) << at;
      for (int k = 0; k < 3; ++k) ASSERT_EQ(g.combo_taken[k], m.combo_taken[k]) << at << " taken " << k;
      ASSERT_EQ(bits(g.height), bits(m.height)) << at << " " << g.height << " against " << m.height;
      ASSERT_EQ(bits(g.speed_y), bits(m.speed_y)) << at << " " << g.speed_y;
      ASSERT_EQ((g.s540 & kAirborne) != 0, m.airborne) << at;
    }
    const HitFlightFighter& d = run.hits[n].fighters[1];
    airborne += (d.s540 & kAirborne) != 0;
    rising += d.speed_y > 0.0f, falling += d.speed_y < 0.0f;
    if (landing < 0 && n > static_cast<std::size_t>(hit) + 1 && (d.s540 & kAirborne) == 0) landing = static_cast<int>(n);
  }
  EXPECT_EQ(run.hits[hit].fighters[1].s548 & 0xFC000, 0x10000u) << "kind 7, a knock-down";
  EXPECT_EQ(landing, hit + 30) << "30 frames of flight";
  EXPECT_EQ(airborne, 29);
  EXPECT_EQ(rising, 14);
  EXPECT_EQ(falling, 15) << "from the top, whose speed rounds a hair below zero";
  const int peak = peak_frame(run);
  EXPECT_EQ(peak, hit + 15) << "the top after T/2 frames";
  EXPECT_NEAR(run.hits[peak].fighters[1].height, 1.6f, 1e-5f);
  for (int n = landing + 1; n < static_cast<int>(kFrames); ++n)
    EXPECT_EQ(run.hits[n].fighters[1].height, 0.0f) << "on the ground, " << n;
}

TEST(HitFlight, TwoRunsHashTheSameMemoryEveryFrame) {
  const FlightRun& first = flight();
  const FlightRun second = hit_flight::run_flight(kScript, kFrames);
  ASSERT_TRUE(second.started) << second.stop_reason;
  ASSERT_GE(first.ram_hashes.size(), kFrames);
  EXPECT_EQ(first.ram_hashes, second.ram_hashes);
  ASSERT_EQ(second.hits.size(), first.hits.size());
  EXPECT_EQ(std::memcmp(first.hits.data(), second.hits.data(), kFrames * sizeof(HitFlightFrame)), 0);
}

TEST(HitFlight, TheFrameAtTheTopOfTheFlightEqualsItsGolden) {
  const int peak = peak_frame(flight());
  ASSERT_GT(peak, 0);
  const FlightRun drawn = hit_flight::run_flight(kScript, peak + 1, peak);
  ASSERT_EQ(drawn.picture.size(), 480u * 272u) << drawn.stop_reason;
  ASSERT_EQ(drawn.hits.size(), static_cast<std::size_t>(peak + 1));
  EXPECT_EQ(std::memcmp(drawn.hits.data(), flight().hits.data(), drawn.hits.size() * sizeof(HitFlightFrame)), 0)
      << "drawing a frame moves no frame of the scene";
  battle_harness::expect_golden(drawn.picture, "hit_flight_top.png");
}

}  // namespace
