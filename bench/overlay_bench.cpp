// The overlay's cost in a frame at render scale 3 (a 1440 x 816 layer): a training frame's
// panels composed and blended into the picture, as a share of a 30 fps frame (33.367 ms); a
// frame whose content key holds; text masks made anew against kept ones; and the blend of the
// marked columns against the whole layer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/pgf_builder.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/overlay_compositor.h"

namespace {

using namespace talvok;

constexpr double kFrameMs = 33.367;

const PgfFont& bench_font() {
  static const PgfFont font = [] {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    PgfFont parsed;
    parse_pgf(parsed, {reinterpret_cast<const u8*>(file.data()), file.size()});
    return parsed;
  }();
  return font;
}

// A running training battle with the frame data, the frame rate, the recorder and a full
// input display; the figures change every frame, as the watch's do.
OverlayInputs training_frame(kelprun::u64 frame) {
  OverlayInputs in;
  in.frame = frame;
  in.render_scale = 3;
  in.training = in.both_slots_in_use = in.frame_data_display = true;
  in.renderer_initialised = in.window_open = true;
  in.presented_fps = 30;
  in.readout = {static_cast<int>(frame % 900), 56, 789, true, 14, 3, true, "Counter Hit", 1.5f, 1};
  in.recording_panel_display = in.recorder.enabled = in.recorder.in_battle = true;
  in.recorder.state = 1;
  in.recorder.count = frame;
  in.input_source = true;
  in.input = InputHistoryEntry{static_cast<u32>(frame % 2 ? 0x4000 : 0x2000), static_cast<int>(1 + frame % 9), 1};
  return in;
}

void reset_all() {
  live_switches().reset();
  reset_overlay_layer();
  reset_overlay_compositor();
  reset_hud_text();
  use_hud_text_font(&bench_font());
}

void BM_TrainingFrameComposedAndBlended(benchmark::State& state) {
  reset_all();
  std::vector<u32> picture(1440 * 816, 0x404040);
  kelprun::u64 frame = 0;
  for (int i = 0; i < 20; ++i) compose_overlay_layer(overlay_layer(), overlay_compositor(), training_frame(++frame));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    compose_overlay_layer(overlay_layer(), overlay_compositor(), training_frame(++frame));
    blend_overlay_layer(overlay_layer(), picture.data(), 1440, 816);
    benchmark::DoNotOptimize(picture.data());
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["share_of_frame_%"] = ms / static_cast<double>(state.iterations()) / kFrameMs * 100;
}
BENCHMARK(BM_TrainingFrameComposedAndBlended)->Unit(benchmark::kMicrosecond);

void BM_FrameWhoseKeyHolds(benchmark::State& state) {
  reset_all();
  OverlayInputs in;
  in.render_scale = 3;
  in.both_slots_in_use = true;
  in.latched_rounds = 5;
  in.rounds_won = {2, 1};
  compose_overlay_layer(overlay_layer(), overlay_compositor(), in);
  const kelprun::u64 generation = overlay_layer().generation;
  for (auto _ : state) {
    ++in.frame;
    benchmark::DoNotOptimize(compose_overlay_layer(overlay_layer(), overlay_compositor(), in));
  }
  if (overlay_layer().generation != generation) state.SkipWithError("the key did not hold");
}
BENCHMARK(BM_FrameWhoseKeyHolds)->Unit(benchmark::kMicrosecond);

// Twenty distinct texts drawn at the layer's sizes, their masks made anew (cold) or kept (warm).
void text_lines(const OverlaySurface& s) {
  for (int i = 0; i < 20; ++i) hud_text_drawn(s, 20, 20 + 30 * i, "ABBA Hi " + std::to_string(i), 0xFFFFFF, 21, true);
}

void BM_TextMasks(benchmark::State& state) {
  reset_all();
  const bool cold = state.range(0) == 1;
  OverlayLayerState layer;
  layer.resize(1440, 816);
  text_lines(layer.surface());
  for (auto _ : state) {
    if (cold) {
      reset_hud_text();
      use_hud_text_font(&bench_font());
    }
    text_lines(layer.surface());
  }
  state.SetLabel(cold ? "cold" : "warm");
}
BENCHMARK(BM_TextMasks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Blend(benchmark::State& state) {
  reset_all();
  for (kelprun::u64 frame = 1; frame <= 3; ++frame) {
    compose_overlay_layer(overlay_layer(), overlay_compositor(), training_frame(frame));
  }
  OverlayLayerState& layer = overlay_layer();
  const DirtyRows drawn = layer.dirty;
  if (state.range(0) == 1) layer.dirty.mark_all();
  std::vector<u32> picture(1440 * 816, 0x404040);
  for (auto _ : state) {
    blend_overlay_layer(layer, picture.data(), 1440, 816);
    benchmark::DoNotOptimize(picture.data());
  }
  layer.dirty = drawn;
  state.SetLabel(state.range(0) == 1 ? "whole layer" : "dirty rows " + std::to_string(drawn.first) + ".." +
                                                           std::to_string(drawn.end));
}
BENCHMARK(BM_Blend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
