// The lobby's pictures, one a frame: every screen type with full views, both post-match
// layouts (each against the 16.683 ms of a frame; the target is 2 ms each), over a 960 x 544
// game picture with the test disc's pictures, faces and a system font; and reading the faces
// from the disc. Run with FONTCONFIG_FILE set to build/pinned-fonts/fonts.conf.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "kelprun/runtime.h"
#include "lobby_view_samples.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/io/disc_state.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/lobby_screens/lobby_pictures.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace {

using namespace talvok;

// The fixture the benchmarks share: a parsed font, a disc image written to the temporary directory
// and opened by the runtime, and the game picture the screens are drawn over. The font is handed
// on by address, so the object has to stay in one place; the static in setting() sees to that for
// the whole run.
struct Setting {
  Setting() {
    const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
    parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()});
    use_canvas_pgf_font(&font);
    disc = std::filesystem::temp_directory_path() / "lobby_screens_bench.iso";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its path goes to the runtime.
    std::ofstream(disc, std::ios::binary) << test_support::disc_with_menu_packs();
    runtime.set_disc_image_path(disc.string());
    set_menu_pictures_source(runtime, "menu_bg_08");
    for (int y = 0; y < 544; ++y) {
      // An opaque gradient, stored row by row. x / 4 reaches 239 and y / 3 reaches 181, so neither
      // spills out of its 8 bits: the last pixel (959, 543) is 0xFFEFB500.
      for (int x = 0; x < 960; ++x) picture.push_back(0xFF000000u | u32(x / 4) << 16 | u32(y / 3) << 8);
    }
  }
  PgfFont font;
  std::filesystem::path disc;
  kelprun::Runtime runtime{0x2000000};
  std::vector<u32> picture;
};

// Built on the first call. The benchmarks call it before their loops, so the set-up is not timed.
Setting& setting() {
  static Setting s;
  return s;
}

// An inverted rate is seconds divided by the count, so scaling the count by 1e-3 gives
// milliseconds a picture. With 500 pictures in 1 s the count is 0.5 and "ms" shows 2;
// "frame_share" has 0.5 x 16.683 = 8.34 and shows 0.12, the part of a frame that one picture
// takes.
void frame_share(benchmark::State& state) {
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3 * 16.683,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One screen drawn into the setting's picture a time: `draw` is the screen's drawing call.
template <typename View, typename Draw>
void draw_screen(benchmark::State& state, const View& view, Draw draw) {
  Setting& s = setting();
  // Kept outside the loop so that its storage can be reused from one picture to the next.
  std::vector<u32> out;
  for (auto _ : state) {
    draw(view, s.picture.data(), 960, 544, out);
    benchmark::DoNotOptimize(out.data());
  }
  frame_share(state);
}

void BM_LobbyScreen(benchmark::State& state, LobbyScreenView view) {
  draw_screen(state, view, [](auto&&... a) { lobby_screen(a...); });
}

void BM_PostMatch(benchmark::State& state, PostMatchView view) {
  draw_screen(state, view, [](auto&&... a) { draw_post_match(a...); });
}

// Each pass drops the faces, closes the disc image and sets its path again, so that no load starts
// from what the last one left open. Those steps are inside the timing; the host's own file cache
// may still hold the image.
void BM_LoadLobbyFaces(benchmark::State& state) {
  Setting& s = setting();
  for (auto _ : state) {
    reset_lobby_faces();
    close_disc_image();
    s.runtime.set_disc_image_path(s.disc.string());
    load_lobby_faces();
    benchmark::DoNotOptimize(lobby_faces().size());
  }
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

using namespace lobby_samples;
// The view's expression is evaluated each time the benchmark function is called, before its loop,
// so building the sample is not timed.
BENCHMARK_CAPTURE(BM_LobbyScreen, menu, menu_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, room_list, room_list_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, card_menu, card_menu_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, room, chat_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, royale_room, royale_room_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, message, message_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, ranking, ranking_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, live_list, live_list_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, live_match, live_match_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LobbyScreen, keyboard, keyboard_view())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostMatch, two_players, post_match_view(true))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostMatch, royale, royale_results_view())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLobbyFaces)->Unit(benchmark::kMillisecond);

}  // namespace
