#pragma once
#include <array>
#include <chrono>

#include "kelprun/types.h"
#include "talvok/gpu/phase_timer.h"

namespace talvok {

// Host steady-clock nanoseconds since `start`.
inline kelprun::u64 nanoseconds_since(std::chrono::steady_clock::time_point start) {
  return static_cast<kelprun::u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

// Adds the time from its making to its end to a running total.
class ScopedTime {
 public:
  explicit ScopedTime(kelprun::u64& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~ScopedTime() { total_ += nanoseconds_since(start_); }
  ScopedTime(const ScopedTime&) = delete;
  ScopedTime& operator=(const ScopedTime&) = delete;

 private:
  kelprun::u64& total_;
  std::chrono::steady_clock::time_point start_;
};

// The GPU layer's running times in nanoseconds, beside the rasterizer's and the surfaces' own.
struct GpuTimes {
  bool profile = false;          // TALVOK_GPU_PROFILE: the profile lines at exit
  kelprun::u64 preparation = 0;  // in the draw handler on rendered frames, less its rasterizing and surface time
  kelprun::u64 texture = 0;      // decoding textures for draws
  kelprun::u64 vertex = 0;       // the vertex pipeline
  kelprun::u64 mesh = 0;         // the mesh pack's step of the draws
  kelprun::u64 snapshot = 0;     // framebuffer-texture copies (part of the surface time)
  kelprun::u64 conversion = 0;   // pictures converted for the frame dumps
  // decode_texture's profile phases (TexturePhase: framebuffers and surfaces, reskin, hash,
  // decode), each less the rasterizing and surface time within it
  std::array<kelprun::u64, kTexturePhaseCount> texture_phases{};
};

// The running totals the host's frame-time log reads, times in milliseconds.
struct GpuTimings {
  double draw_ms = 0;
  double texture_ms = 0;
  double vertex_ms = 0;
  double mesh_ms = 0;
  double raster_ms = 0;
  double resolve_ms = 0;
  double snapshot_ms = 0;
  double flush_ms = 0;
  double texture_decodes = 0;
};

void gpu_timings(GpuTimings& timings);

}  // namespace talvok
