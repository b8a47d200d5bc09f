#pragma once
#include "device/vulkan_state.h"
#include "talvok/vulkan/native_job.h"

// Whether a native job is drawn multisampled, apart from the device so that tables of cases
// test it.
namespace talvok {

enum class MsaaReason { drawn, off, cpu, twins };

struct MsaaJob {
  bool real_surface = false;  // a kept colour surface, not the anonymous one
  bool cpu_transfer = false;  // an upload to either surface or a depth download
  int samples = 1;            // the count a multisampled job would use
  bool twins_hold = false;    // both twins hold the picture with that count
  SurfaceArea held_area;      // the colour twin's area then
  int width = 0;
  int height = 0;
  const NativeDrawState* states = nullptr;
  u64 state_count = 0;
};

struct MsaaChoice {
  int samples = 1;
  SurfaceArea area;
  MsaaReason reason = MsaaReason::off;
};

MsaaChoice choose_job_samples(const MsaaJob& job);

// The count a job may use: the largest made pass not above both the asked and the allowed
// count; 1 when none.
int job_sample_count(int msaa_max, int msaa_samples, bool made_two, bool made_four);

}  // namespace talvok
