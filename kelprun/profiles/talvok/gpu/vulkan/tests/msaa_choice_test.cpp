/*
 * Checks the two decisions that settle how many samples a job is drawn with, from plain values and
 * without starting the renderer. choose_job_samples looks at a job's draws, its transfers and what
 * its twins hold, and answers a count, an area and a reason. job_sample_count fits the count asked
 * for to what the device allows and which passes were made. Both tests run through tables, and a
 * failing row prints its name or its counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "native/msaa_choice.h"

namespace talvok {
namespace {

// The scissor's far corner is inclusive: 0 to 479 spans 480 columns. Depth write and six vertices
// are set so that the draw counts in full; the test turns them off one at a time.
NativeDrawState draw(int x1, int y1, int x2, int y2, bool clear = false) {
  NativeDrawState s;
  s.scissor_x1 = x1;
  s.scissor_y1 = y1;
  s.scissor_x2 = x2;
  s.scissor_y2 = y2;
  s.clear = clear ? 1 : 0;
  s.depth_write = 1;
  s.vertex_count = 6;
  return s;
}

struct Case {
  const char* name;
  bool real_surface;
  bool cpu_transfer;
  int samples;
  bool twins_hold;
  SurfaceArea held;
  std::vector<NativeDrawState> draws;
  MsaaChoice expected;
};

TEST(MsaaChoice, AJobIsMultisampledOnlyFromAFullClearOrTwinsThatHoldItsPicture) {
  const NativeDrawState full_clear = draw(0, 0, 479, 271, true);
  NativeDrawState no_depth_clear = full_clear;
  no_depth_clear.depth_write = 0;
  NativeDrawState empty = draw(0, 0, 479, 479);
  empty.vertex_count = 0;
  // The limits are tried one pixel either side. On 480 x 272, 7/8 of each side is 420 x 238: a
  // clear to x = 419 covers 420 columns and is enough, one to 418 covers 419 and is not. Likewise
  // a scissor reaching x = 480 lies one column outside the cleared picture, and one reaching 240
  // lies one outside twins that hold 240 columns.
  const Case cases[] = {
      {"full clear", true, false, 4, false, {}, {full_clear, draw(10, 10, 200, 200)},
       {4, {0, 0, 480, 272}, MsaaReason::drawn}},
      {"a scissor reaching x = 480", true, false, 4, false, {}, {full_clear, draw(0, 0, 480, 100)},
       {1, {}, MsaaReason::twins}},
      {"a clear over 7/8 of each side", true, false, 2, false, {}, {draw(0, 0, 419, 237, true)},
       {2, {0, 0, 420, 238}, MsaaReason::drawn}},
      {"a clear short of 7/8", true, false, 2, false, {}, {draw(0, 0, 418, 271, true)}, {1, {}, MsaaReason::twins}},
      {"a clear without depth write", true, false, 4, false, {}, {no_depth_clear}, {1, {}, MsaaReason::twins}},
      {"draws without vertices come before the clear", true, false, 4, false, {}, {empty, full_clear},
       {4, {0, 0, 480, 272}, MsaaReason::drawn}},
      {"an upload", true, true, 4, false, {}, {full_clear}, {1, {}, MsaaReason::cpu}},
      {"MSAA off", true, false, 1, false, {}, {full_clear}, {1, {}, MsaaReason::off}},
      {"the anonymous surface", false, false, 4, false, {}, {full_clear}, {1, {}, MsaaReason::off}},
      {"twins that hold the picture", true, false, 4, true, {0, 0, 480, 272}, {draw(5, 5, 50, 50)},
       {4, {0, 0, 480, 272}, MsaaReason::drawn}},
      {"a draw outside the twins' area", true, false, 4, true, {0, 0, 240, 136}, {draw(5, 5, 240, 50)},
       {1, {}, MsaaReason::twins}},
      {"no draw and no twins", true, false, 4, false, {}, {}, {1, {}, MsaaReason::twins}},
  };
  for (const Case& c : cases) {
    MsaaJob job;
    job.real_surface = c.real_surface;
    job.cpu_transfer = c.cpu_transfer;
    job.samples = c.samples;
    job.twins_hold = c.twins_hold;
    job.held_area = c.held;
    job.width = 480;
    job.height = 272;
    // The last row has no draws, so this pointer may be null and only the count of 0 tells that
    // nothing may be read through it.
    job.states = c.draws.data();
    job.state_count = c.draws.size();
    const MsaaChoice got = choose_job_samples(job);
    EXPECT_EQ(got.samples, c.expected.samples) << c.name;
    EXPECT_EQ(got.area, c.expected.area) << c.name;
    EXPECT_EQ(got.reason, c.expected.reason) << c.name;
  }
}

TEST(MsaaChoice, AJobUsesTheLargestMadeCountNotAboveTheAskedAndTheAllowed) {
  struct Count {
    int max, asked;
    bool two, four;
    int expected;
  };
  // The answer never rises above the count asked for: with 2 asked and only the 4-sample pass
  // made, the job falls to 1. A count between two steps goes down, so 3 gives 2.
  const Count counts[] = {{2, 4, true, false, 2}, {4, 4, true, true, 4},  {4, 2, true, true, 2},
                          {4, 8, true, true, 4},  {4, 2, false, true, 1}, {4, 3, true, true, 2},
                          {1, 4, false, false, 1}};
  for (const Count& c : counts) {
    EXPECT_EQ(job_sample_count(c.max, c.asked, c.two, c.four), c.expected)
        << c.max << " allowed, " << c.asked << " asked";
  }
}

}  // namespace
}  // namespace talvok
