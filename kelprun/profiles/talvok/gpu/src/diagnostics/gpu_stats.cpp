/*
 * Ends the GPU layer's work and prints what it did. gpu_stats first pushes out pending draws and
 * surfaces, then closes the logs, stops the render threads, prints the report and, where the
 * renderer is its own to stop, shuts Vulkan down. gpu_stats_text assembles the report from the
 * running totals in GpuState, with small helpers making one line each. Sections for optional
 * features appear only when the feature is on or has counted something, and averages are taken
 * over rendered frames, not over all frames.
 */
#include "talvok/gpu/gpu_frame.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "diagnostics/gpu_self_test.h"
#include "diagnostics/render_path.h"
#include "kelprun/env.h"
#include "talvok/gpu/span_paths.h"
#include "kelprun/runtime.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/settings/settings_file.h"
#include "talvok/settings/settings_state.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u64;

// Whole-number division, so 1999 over 1000 frames shows as 1. `frames` must not be 0;
// gpu_stats_text calls the averaging helpers only once a frame has been rendered.
std::string per_frame(u64 total, u64 frames) { return std::to_string(total / frames); }

// Microseconds a rendered frame, signed so that differences of two of them may be negative.
i64 us_per_frame(u64 nanoseconds, u64 frames) { return static_cast<i64>(nanoseconds / 1000 / frames); }

// Used only above scale 1. The size is the 480x272 screen times the scale, so scale 2 reads
// 960x544. The wording after the write-back count depends on whether surfaces are written back
// lazily or every frame.
std::string render_scale_line(const GpuState& g) {
  const SurfaceState& s = g.surfaces;
  const SurfaceCounters& c = s.counters;
  const int scale = render_scale();
  return "  render scale " + std::to_string(scale) + " (" + std::to_string(scale * 480) + "x" +
         std::to_string(scale * 272) + "): " + std::to_string(s.colour_surfaces.size()) + " colour and " +
         std::to_string(s.depth_surfaces.size()) + " depth surfaces, " + std::to_string(c.write_backs) +
         " written back to VRAM (" + (s.lazy_write_back ? "lazily: " : "every frame; ") +
         std::to_string(c.guard_faults) + " accesses to a guarded framebuffer, " +
         std::to_string(guard_faults_elsewhere()) + " from another thread, " + std::to_string(c.edge_write_backs) +
         " write-backs of unguarded edge bytes), " + std::to_string(c.used_as_textures) + " used as textures, " +
         std::to_string(c.refreshed_pixels) + " pixels taken from the game's own framebuffer writes\n";
}

// Breaks the averages down, taking the parts that have no timer of their own by subtraction: state
// and the rest is preparation less textures and vertices, and written back is surfaces less
// snapshots. Each average is rounded down before the subtraction, so a remainder can be a
// microsecond or so off: 10.0 less 4.9 less 5.0 shows as 10 - 4 - 5 = 1.
std::string profile_line(const GpuState& g, u64 rendered) {
  const GpuTimes& t = g.times;
  const RasterStatistics& r = g.raster.statistics;
  const i64 preparation = us_per_frame(t.preparation, rendered), texture = us_per_frame(t.texture, rendered);
  const i64 vertex = us_per_frame(t.vertex, rendered);
  const i64 surfaces = us_per_frame(surface_nanoseconds(g.surfaces.counters), rendered);
  const i64 snapshots = us_per_frame(t.snapshot, rendered);
  const std::string threads = std::to_string(render_pool().thread_count());
  return "  profile, us per rendered frame: draw calls " + std::to_string(preparation) + " (textures " +
         std::to_string(texture) + ", vertices " + std::to_string(vertex) + ", state and the rest " +
         std::to_string(preparation - texture - vertex) + "); rasterizing " +
         std::to_string(us_per_frame(r.raster_nanoseconds, rendered)) + " wall in " + per_frame(r.flushes, rendered) +
         " flushes, " + std::to_string(us_per_frame(raster_totals().summed_nanoseconds(), rendered)) +
         " summed over " + threads + " threads; surfaces " + std::to_string(surfaces) + " (snapshots " +
         std::to_string(snapshots) + ", written back " + std::to_string(surfaces - snapshots) +
         "); guest framebuffer compare " + std::to_string(us_per_frame(g.surfaces.counters.refresh_nanoseconds, rendered)) +
         "; frame conversion " + std::to_string(us_per_frame(t.conversion, rendered)) + "\n";
}

// decode_texture's phases, in us per rendered frame like the line above, and what it looked up,
// hashed and decoded per rendered frame.
std::string texture_profile_line(const GpuState& g, u64 rendered) {
  // The phases are told apart by index alone, so the order in which they are timed has to match
  // the labels below: framebuffers and surfaces, reskin, hash, decode.
  const std::array<u64, kTexturePhaseCount>& phase = g.times.texture_phases;
  const TextureCache& textures = g.textures;
  return "  profile, textures: framebuffers and surfaces " + std::to_string(us_per_frame(phase[0], rendered)) +
         " us, reskin " + std::to_string(us_per_frame(phase[1], rendered)) + ", hash " +
         std::to_string(us_per_frame(phase[2], rendered)) + ", decode " +
         std::to_string(us_per_frame(phase[3], rendered)) + "; per rendered frame " +
         per_frame(textures.calls, rendered) + " lookups, " + per_frame(textures.hashed_bytes, rendered * 1024) +
         " KiB hashed, " + per_frame(textures.decodes, rendered) + " decodes\n";
}

}  // namespace

// Defined outside the unnamed namespace, so other source files can use the line too. The camera
// cuts are printed as a share of the jumps, not as a further group of draws.
std::string in_between_line(const InBetweenState& s) {
  const InBetweenStatistics& c = s.statistics;
  return "  in-between pictures: " + std::to_string(s.in_between_shown) + " shown; of " + std::to_string(c.draws) +
         " draws " + std::to_string(c.half_way) + " half way, " + std::to_string(c.no_partner) + " with no partner, " +
         std::to_string(c.jumps) + " jumps (" + std::to_string(c.camera_cuts) + " of them camera cuts), " +
         std::to_string(c.in_cinematics) + " draws in cinematics as drawn\n";
}

// Builds the whole report without printing it. It is not a pure read: asking for the dumped mesh
// count makes the hook write files, so calling this twice can do work twice.
std::string gpu_stats_text() {
  const GpuState& g = gpu_state();
  const RasterStatistics& r = g.raster.statistics;
  const u64 rendered = g.raster.rendered_frames;
  std::string text = "GPU: " + std::to_string(g.frame_number) + " frames, " + std::to_string(rendered) +
                     " rendered (" + std::to_string(r.triangles_and_rectangles) + " triangles and rectangles, " +
                     std::to_string(r.pixels_written) + " pixels), " + std::to_string(g.captures.screenshots_written) +
                     " screenshots written, " + std::to_string(g.textures.decodes) + " textures decoded, " +
                     std::to_string(g.textures.cache_hits) + " taken from the cache\n";
  const DrawHooks& draws = draw_hooks();
  // A hook may be unset, so each is tested before it is called. Draws already counted keep the
  // line in the report even when the pack is no longer active.
  if ((draws.mesh_active && draws.mesh_active()) || g.statistics.mesh_draws != 0) {
    // The dump count is asked first: it writes the last frame's groups.
    const u64 dumped = draws.meshes_dumped ? draws.meshes_dumped() : 0;
    text += "  mesh pack: " + std::to_string(g.statistics.mesh_draws) + " draws given a mesh of the pack's, " +
            std::to_string(g.statistics.strips_suppressed) + " group strips suppressed, " + std::to_string(dumped) +
            " meshes dumped\n";
  }
  // Unlike the mesh line, this one depends only on the pack being active now; earlier decodes
  // alone do not bring it up.
  if (const TextureModsHooks& mods = texture_mods_hooks(); mods.list_active && mods.list_active()) {
    text += "  texture pack: " + std::to_string(g.textures.hd_decodes) + " decodes given an HD picture, " +
            std::to_string(mods.textures_dumped ? mods.textures_dumped() : 0) + " textures dumped\n";
  }
  text += std::string("  eight-pixel path ") + (g.raster.spans.span_avx2 ? "on" : "off") + ": " +
          std::to_string(r.avx2_pixels) + " of " + std::to_string(r.pixels_tested) + " pixels tested went through it\n";
  std::string one_pixel;
  // Lists the reasons that kept pixels off the eight-pixel path, leaving out those with no pixels;
  // the line is dropped when none is left. The kinds index the counters, so the enum's values must
  // run from 0 without gaps.
  for (int k = 0; k < kSpanRefusalKinds; ++k) {
    if (r.one_pixel[k] == 0) continue;
    one_pixel += (one_pixel.empty() ? "" : ", ") + std::to_string(r.one_pixel[k]) + " for " +
                 span_refusal_name(static_cast<SpanRefusal>(k));
  }
  if (!one_pixel.empty()) text += "  one pixel at a time: " + one_pixel + "\n";
  if (g.in_between.statistics.draws != 0) text += in_between_line(g.in_between);
  if (g.cutscene_audit.on) text += cutscene_audit_line(g.cutscene_audit.totals);
  // The pointer may be null, in which case there are no settings to report and the line is left
  // out.
  if (const SettingsState* settings = g.captures.settings) {
    text += "  settings at exit: render scale " + std::to_string(settings->live.render_scale) + ", texture filter " +
            texture_filter_name(settings->live.texture_filter) + ", changed " +
            std::to_string(settings->texture_filter_changes) + " times while running; " +
            std::to_string(g.statistics.bilinear_draws) + " draws used bilinear filtering\n";
  }
  if (render_scale() > 1) text += render_scale_line(g);
  // Guards the divisions: a run that ended before its first rendered frame has no averages.
  if (rendered > 0) {
    text += "  per rendered frame: " + per_frame(g.statistics.primitives, rendered) + " primitives, " +
            per_frame(g.statistics.vertices, rendered) + " vertices, " + per_frame(r.pixels_tested, rendered) +
            " pixels tested, " + per_frame(r.pixels_written, rendered) + " written\n";
    text += "  host time per rendered frame: " + std::to_string(us_per_frame(g.times.preparation, rendered)) +
            " us preparing primitives, " + std::to_string(us_per_frame(r.raster_nanoseconds, rendered)) +
            " us rasterizing on " + std::to_string(render_pool().thread_count()) + " threads, " +
            std::to_string(us_per_frame(surface_nanoseconds(g.surfaces.counters), rendered)) + " us on scaled surfaces\n";
    // The detailed split is printed only when profiling was turned on.
    if (g.times.profile) text += profile_line(g, rendered) + texture_profile_line(g, rendered);
  }
  for (const auto& [reason, count] : g.statistics.not_drawn) {
    text += "  not drawn or approximated: " + reason + " x" + std::to_string(count) + "\n";
  }
  // Outside the check above, so `rendered` can be 0 when it is handed over.
  text += vulkan_path_stats_text(g.vulkan, g.native_surfaces.counters, rendered);
  if (g.census.on) text += ge_census_text(g.census);
  return text;
}

// The order matters: the flushes and the write-back come before the threads stop and before the
// text is built, so whatever they add to the counters is still in the report.
void gpu_stats() {
  // Without a runtime there is no guest memory to write to, so the flushes are skipped and the
  // report is printed all the same.
  if (kelprun::Runtime* runtime = gpu_state().raster.runtime) {
    // Queued draws go first, because the write-back can only carry pixels that have already been
    // drawn.
    flush_draws(*runtime);
    flush_native_surfaces();
    write_back_surfaces(*runtime);
  }
  GpuState& g = gpu_state();
  // Resetting the pointer closes the file; a later write_frame_log_line finds no file and returns.
  g.captures.frame_log.file.reset();
  g.vulkan.render_path_log.reset();
  stop_render_threads();
  std::fputs(gpu_stats_text().c_str(), stdout);
  // Without a window the renderer is the GPU layer's own to stop; with one the host stops it
  // after its present thread.
  if (g.vulkan.running && !g.vulkan.presenting) {
    vulkan_stop();
    // Cleared so that a second call does not stop the renderer again.
    g.vulkan.running = false;
  }
}

}  // namespace talvok
