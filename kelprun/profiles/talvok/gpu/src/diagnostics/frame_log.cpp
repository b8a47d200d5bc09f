/*
 * Turns the running GPU totals into a CSV file with one row a frame. At a frame's end
 * write_frame_log_line copies the totals, subtracts the copy kept from the row before and formats
 * the differences, so the counters elsewhere are never reset for the log. The FrameLog in GpuState
 * carries what must survive between rows: the open file, the last copy, the time of the last row
 * and the blend modes gathered since then. A log that is not open makes the whole step return at
 * once.
 */
#include "diagnostics/frame_log.h"

#include <cstdio>

#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/raster_counters.h"

namespace talvok {
namespace {

double ms(u64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

}  // namespace

bool open_frame_log(FrameLog& log, const std::filesystem::path& path) {
  log.file.reset(std::fopen(path.c_str(), "wb"));
  if (!log.file) return false;
  std::fputs(kFrameLogHeader, log.file.get());
  return true;
}

// A copy by value, so that it can serve as the next row's `before` while the live totals run on.
FrameLogCounters frame_log_counters(const GpuState& g) {
  const RasterStatistics& r = g.raster.statistics;
  FrameLogCounters c;
  c.draw = g.times.preparation;
  c.raster = r.raster_nanoseconds;
  c.surfaces = surface_nanoseconds(g.surfaces.counters);
  c.raster_cpu = raster_totals().summed_nanoseconds();
  c.draws = g.statistics.primitives;
  c.blended_draws = g.statistics.blended_draws;
  c.triangles = r.triangles_and_rectangles;
  c.vertices = g.statistics.vertices;
  c.pixels_tested = r.pixels_tested;
  c.pixels_written = r.pixels_written;
  c.pixels_textured = r.pixels_textured;
  c.pixels_blended = r.pixels_blended;
  c.snapshots = g.textures.snapshots;
  c.flushes = r.flushes;
  c.mesh = g.times.mesh;
  return c;
}

std::string blend_modes_text(const std::map<u32, u64>& modes) {
  std::string text;
  for (const auto& [key, draws] : modes) {
    // The key packs the equation in bits 8 to 10, the destination factor in bits 4 to 7 and the
    // source factor in bits 0 to 3. Key 0x032 with 14 draws gives "0/2/3x14". Entries are parted
    // by spaces, not commas, so the text stays one CSV column.
    if (!text.empty()) text += ' ';
    text += std::to_string(key >> 8 & 7) + "/" + std::to_string(key & 15) + "/" + std::to_string(key >> 4 & 15) + "x" +
            std::to_string(draws);
  }
  return text;
}

std::string frame_log_line(u64 frame, const FrameLogCounters& now, const FrameLogCounters& before,
                           const std::string& blend_modes, double wall_ms) {
  // Unsigned, so a total must never shrink between two rows: 5 - 6 would wrap to a huge number.
  const auto change = [](u64 a, u64 b) { return static_cast<unsigned long long>(a - b); };
  const double draw = ms(now.draw - before.draw), raster = ms(now.raster - before.raster);
  const double surfaces = ms(now.surfaces - before.surfaces);
  char counts[512];
  // The order here has to match kFrameLogHeader: sixteen columns and a trailing comma, then the
  // blend modes, then the three times.
  std::snprintf(counts, sizeof counts, "%llu,%.3f,%.3f,%.3f,%.3f,%.3f,%llu,%llu,%llu,%llu,%llu,%llu,%llu,%llu,%llu,%llu,",
                static_cast<unsigned long long>(frame), draw + raster + surfaces, draw, raster, surfaces,
                ms(now.raster_cpu - before.raster_cpu), change(now.draws, before.draws),
                change(now.blended_draws, before.blended_draws), change(now.triangles, before.triangles),
                change(now.vertices, before.vertices), change(now.pixels_tested, before.pixels_tested),
                change(now.pixels_written, before.pixels_written), change(now.pixels_textured, before.pixels_textured),
                change(now.pixels_blended, before.pixels_blended), change(now.snapshots, before.snapshots),
                change(now.flushes, before.flushes));
  char times[96];
  std::snprintf(times, sizeof times, ",%.3f,%.3f,%.3f\n", 0.0, wall_ms, ms(now.mesh - before.mesh));
  return counts + blend_modes + times;
}

void write_frame_log_line(GpuState& g, u64 frame) {
  FrameLog& log = g.captures.frame_log;
  if (!log.file) return;
  const auto now = std::chrono::steady_clock::now();
  // The first row has no earlier one to measure from, so its wall time is 0.
  const double wall = log.previous_line ? ms(static_cast<u64>(
                                              std::chrono::duration_cast<std::chrono::nanoseconds>(now - *log.previous_line).count()))
                                        : 0.0;
  const FrameLogCounters counters = frame_log_counters(g);
  const std::string line = frame_log_line(frame, counters, log.previous, blend_modes_text(log.blend_modes), wall);
  std::fputs(line.c_str(), log.file.get());
  // Emptied only after the line is built, and `previous` is replaced only then too: the line needs
  // both as they stood.
  log.blend_modes.clear();
  log.previous = counters;
  log.previous_line = now;
}

}  // namespace talvok
