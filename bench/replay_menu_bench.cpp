// The Replays card's makers on a made-up title set and character-select pack: the background's
// hue turn, the art's crop, the mode label in the machine's fonts, and the texture decoder's
// recognition of a 256 x 256 card picture; the replay menu's list of 500 replays drawn with
// the selection's details, the replay UI's frame step with nothing to do, and the playback
// banner's kept picture blended into a 1440-wide overlay layer. Run with FONTCONFIG_FILE set to
// build/pinned-fonts/fonts.conf for the tests' fonts.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_disc.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_menu_drawing.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/font/pgf_font.h"
#include "talvok/host_replay_menu/replay_ui_step.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/overlay/replay_player_overlay.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_menu/replay_card_pictures.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace {

using kelprun::u32;
using kelprun::u8;

std::vector<u8> picture(int width, int height) {
  std::vector<u32> palette(256);
  for (u32 i = 0; i < 256; ++i) palette[i] = (i == 0 ? 0u : 0x80000000u) | (i * 0x030507u & 0xFFFFFF);
  std::vector<u8> indices(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<u8>(i % 255 + 1);
  return test_support::indexed_tim2(width, height, palette, indices);
}

struct CardScene {
  test_support::TempDir dir;
  kelprun::Runtime runtime{0x2000000};
  std::vector<u8> title_set = talvok::asset_writer::write_ttd(
      {{"menu_bg_09", picture(480, 272)}, {"menu_chr01", picture(256, 256)}, {"menu_mode_01", picture(512, 256)}});
  std::vector<talvok::AppendedPicture> pictures;
  CardScene() {
    const std::vector<u8> art = talvok::asset_writer::write_ttd({{"cha01", picture(340, 480)}});
    talvok::disc_writer::GameDiscSpec spec;
    spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/fpack/2d/chrsel/0000.fpk",
                                  talvok::disc_writer::write_fpk({{"2d/chrsel/0000.ttd", std::string(art.begin(), art.end()), true}}));
    runtime.set_disc_image_path(dir.write_file("disc.iso", talvok::disc_writer::build_game_disc(spec)));
    std::ostringstream quiet;
    std::streambuf* kept = std::cout.rdbuf(quiet.rdbuf());
    talvok::init_replay_ui(runtime, dir.path() / "talvok-card.cfg");
    std::cout.rdbuf(kept);
    pictures = talvok::replay_card_pictures(runtime);
  }
};

CardScene& scene() {
  static CardScene s;
  return s;
}

void make(benchmark::State& state, std::size_t index) {
  CardScene& s = scene();
  std::vector<u8> out;
  std::string message;
  std::ostringstream quiet;
  std::streambuf* kept = std::cout.rdbuf(quiet.rdbuf());
  for (auto _ : state) {
    if (!s.pictures[index].make(s.title_set, out, message)) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  std::cout.rdbuf(kept);
}

void BM_ReplayCardBackground(benchmark::State& state) { make(state, 0); }
void BM_ReplayCardArt(benchmark::State& state) { make(state, 1); }
void BM_ReplayCardModeLabel(benchmark::State& state) { make(state, 2); }

// A 256 x 256 texture that is the card's art, tested as the decoder does once per texture.
void BM_IsReplayCardPicture(benchmark::State& state) {
  CardScene& s = scene();
  std::vector<u8> out;
  std::string message;
  if (!s.pictures[1].make(s.title_set, out, message)) {
    state.SkipWithError(message.c_str());
    return;
  }
  const std::vector<u32> texels(256 * 256, 0x80402010);
  for (auto _ : state) benchmark::DoNotOptimize(talvok::is_replay_card_picture(texels, 256, 256));
}

// 500 listed replays, the 250th chosen: its rows, scroll marks and details on a fresh canvas.
void BM_ReplayListWithDetails(benchmark::State& state) {
  talvok::replay_ui_state() = talvok::ReplayUiState{};
  auto& replays = talvok::listed_replays();
  replays.assign(500, talvok::ReplayListEntry{});
  for (std::size_t i = 0; i < replays.size(); ++i) {
    talvok::ReplayListEntry& e = replays[i];
    e.path = "/r/" + std::to_string(i) + ".qrnr";
    e.recorded = "2026-12-03 10:" + std::to_string(10 + i % 50) + ":00";
    e.size = 48'000 + static_cast<kelprun::i64>(i);
    e.rate = 30;
    e.ticks = 2'700;
    e.present = {true, true, i % 3 == 0, false};
    e.fighter_names = {"la0", "shn", "tr0", "-"};
    e.winner = static_cast<kelprun::i32>(i % 2);
    e.playable = i % 7 != 0;
    e.kind = "CPU_VERSUS";
    e.cpu_label = "Lv 5";
  }
  talvok::replay_ui_state().replay_choice = 250;
  talvok::replay_ui_state().section_stack = {talvok::kSectionReplays};
  talvok::Canvas canvas;
  for (auto _ : state) {
    talvok::draw_replay_sections(canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  replays.clear();
}

// The frame step on a frame without a request, keys or a replay.
void BM_ReplayUiStepIdle(benchmark::State& state) {
  CardScene scene;
  talvok::replay_setup(scene.runtime, scene.dir.path() / "replays");
  talvok::replay_ui_state() = talvok::ReplayUiState{};
  for (auto _ : state) talvok::replay_ui_step(scene.runtime);
  talvok::reset_replay_state();
}

// The banner of a replay playing at x2 (its line, progress bar and pause key) blended from its
// kept picture each frame into a 1440 x 816 layer that already holds it, so that every word
// takes the whole blend (the picture is made once, before the timing).
void BM_ReplayBannerBlend(benchmark::State& state) {
  const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
  talvok::PgfFont font;
  talvok::parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()});
  talvok::use_canvas_pgf_font(&font);
  talvok::MenuPictureSet& set = talvok::menu_picture_set();
  set.pictures_loaded = true;
  const std::vector<u8> window = test_support::common_window_tim2(), frame = test_support::tag_frame_tim2();
  talvok::decode_tim2(window.data(), window.size(), set.common_window);
  talvok::decode_tim2(frame.data(), frame.size(), set.tag_frame);
  talvok::host_feature_hooks().replay_banner = [] {
    talvok::ReplayBanner b;
    b.state = 2;
    b.tick = 1200;
    b.ticks = 2700;
    b.rate = 30;
    b.speed_label = "x2";
    return b;
  };
  std::vector<u32> layer(1440 * 816, 0);
  talvok::replay_player_overlay(layer.data(), 1440, 816);
  for (auto _ : state) {
    talvok::replay_player_overlay(layer.data(), 1440, 816);
    benchmark::DoNotOptimize(layer.data());
  }
  talvok::host_feature_hooks().replay_banner = nullptr;
  talvok::reset_replay_player_overlay();
  talvok::reset_menu_pictures();
  talvok::reset_canvas_text();
}

BENCHMARK(BM_ReplayListWithDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayUiStepIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayBannerBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayCardBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayCardArt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayCardModeLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsReplayCardPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
