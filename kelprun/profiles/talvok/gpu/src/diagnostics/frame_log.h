#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/frame_capture_state.h"

namespace talvok {

struct GpuState;

inline constexpr const char* kFrameLogHeader =
    "frame,total_ms,draw_ms,raster_ms,surfaces_ms,raster_cpu_ms,draws,blended_draws,triangles,vertices,"
    "pixels_tested,pixels_written,pixels_textured,pixels_blended,snapshots,flushes,blend_modes,vulkan_ms,wall_ms,"
    "mesh_ms\n";

// Opens the log for writing and writes its header; false (and no log) when it cannot be made.
bool open_frame_log(FrameLog& log, const std::filesystem::path& path);

FrameLogCounters frame_log_counters(const GpuState& g);

// "0/2/3x14 1/4/5x2": equation, source and destination factors and draws, in key order.
std::string blend_modes_text(const std::map<kelprun::u32, kelprun::u64>& modes);

// One line: the frame, then the change of every counter since `before`, times in ms. The
// Vulkan column is left 0.
std::string frame_log_line(kelprun::u64 frame, const FrameLogCounters& now, const FrameLogCounters& before,
                           const std::string& blend_modes, double wall_ms);

// The frame end's line for a rendered frame, when the log is open; the frame's blend modes are
// emptied and the counters kept for the next line.
void write_frame_log_line(GpuState& g, kelprun::u64 frame);

}  // namespace talvok
