/*
 * Decides from plain values whether a job is multisampled and over which area. The picture must
 * either start with a nearly full clear or already be in the twins, and each draw must stay inside
 * the area they cover; otherwise the job is single-sample with the reason noted.
 */
#include "native/msaa_choice.h"

#include <algorithm>

namespace talvok {

namespace {

// A clear of colour and depth from the top left corner over at least 7/8 of each side.
bool full_clear(const NativeDrawState& s, int width, int height) {
  // Scissor ends are inclusive, hence the + 1. At width 480 an end of 419 passes, as 8 * 420 = 7 *
  // 480, and 418 fails.
  return s.clear != 0 && s.colour_write != 0 && s.depth_write != 0 && s.scissor_x1 <= 0 && s.scissor_y1 <= 0 &&
         8 * (s.scissor_x2 + 1) >= 7 * width && 8 * (s.scissor_y2 + 1) >= 7 * height;
}

bool scissor_inside(const NativeDrawState& s, const SurfaceArea& a) {
  return s.scissor_x1 >= a.x && s.scissor_y1 >= a.y && s.scissor_x2 < a.x + a.width && s.scissor_y2 < a.y + a.height;
}

}  // namespace

MsaaChoice choose_job_samples(const MsaaJob& job) {
  MsaaChoice choice;
  if (!job.real_surface || job.samples < 2) return choice;
  choice.reason = MsaaReason::cpu;
  if (job.cpu_transfer) return choice;
  choice.reason = MsaaReason::twins;
  const NativeDrawState* first = nullptr;
  for (u64 i = 0; i < job.state_count && first == nullptr; ++i) {
    if (job.states[i].vertex_count != 0) first = &job.states[i];
  }
  SurfaceArea area;
  if (first != nullptr && full_clear(*first, job.width, job.height)) {
    area = {0, 0, std::min(job.width, first->scissor_x2 + 1), std::min(job.height, first->scissor_y2 + 1)};
  } else if (job.twins_hold) {
    area = job.held_area.width != 0 ? job.held_area : SurfaceArea{0, 0, job.width, job.height};
  } else {
    return choice;
  }
  for (u64 i = 0; i < job.state_count; ++i) {
    // Outside the area the twins hold nothing valid, so one such draw turns the whole job down.
    if (job.states[i].vertex_count != 0 && !scissor_inside(job.states[i], area)) return choice;
  }
  return {job.samples, area, MsaaReason::drawn};
}

int job_sample_count(int msaa_max, int msaa_samples, bool made_two, bool made_four) {
  const int n = std::min(msaa_max, msaa_samples);
  if (n >= 4 && made_four) return 4;
  if (n >= 2 && made_two) return 2;
  return 1;
}

}  // namespace talvok
