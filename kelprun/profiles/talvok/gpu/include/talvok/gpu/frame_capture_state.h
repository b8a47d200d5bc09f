#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/gpu_switches.h"

namespace talvok {

struct SettingsState;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The model viewer's pass-shot request and its outcome.
struct PassShotRequest {
  bool requested = false;
  std::filesystem::path prefix;
  kelprun::u64 width = 1920;
  kelprun::u64 height = 1080;
  bool scene_range = false;  // the depth range comes from the whole scene
  float margin = 0.6f;
  std::string text;          // "saved ..." or "failed: ..."
  kelprun::u64 count = 0;    // requests handled, written or not
};

// The running counters a frame-log line shows the change of (times in nanoseconds).
struct FrameLogCounters {
  kelprun::u64 draw = 0;
  kelprun::u64 raster = 0;
  kelprun::u64 surfaces = 0;
  kelprun::u64 raster_cpu = 0;  // summed over the render threads
  kelprun::u64 draws = 0;
  kelprun::u64 blended_draws = 0;
  kelprun::u64 triangles = 0;
  kelprun::u64 vertices = 0;
  kelprun::u64 pixels_tested = 0;
  kelprun::u64 pixels_written = 0;
  kelprun::u64 pixels_textured = 0;
  kelprun::u64 pixels_blended = 0;
  kelprun::u64 snapshots = 0;
  kelprun::u64 flushes = 0;
  kelprun::u64 mesh = 0;  // the mesh pack's step of the draws
};

// The per-frame log (TALVOK_GPU_FRAME_LOG), one line a rendered frame.
struct FrameLog {
  OpenFile file;
  FrameLogCounters previous;
  std::optional<std::chrono::steady_clock::time_point> previous_line;
  std::map<kelprun::u32, kelprun::u64> blend_modes;  // equation << 8 | destination << 4 | source -> draws
};

// What the frame end captures and presents, and the program's settings it reads.
struct FrameCaptureState {
  SettingsState* settings = nullptr;  // the program's one settings record, bound by gpu_init
  std::filesystem::path screenshot_dir;
  FrameSchedule screenshots;
  kelprun::u64 screenshots_written = 0;
  bool meter_shots = false;  // the dumps carry the overlay (TALVOK_DEV_METER_SHOT)
  std::vector<MemoryDumpEntry> memory_dumps;  // TALVOK_MEMORY_DUMP, read by gpu_init
  PassShotRequest pass_shot;
  FrameLog frame_log;
  std::vector<kelprun::u32> frame_picture;  // 0x00RRGGBB, reused every frame
};

}  // namespace talvok
