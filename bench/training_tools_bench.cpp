// The training tools once a frame in an unpaused training battle (aim: below 0.1 % of a
// 16.683 ms frame, about 16.7 us), the direct netplay page built and drawn over the paused
// game's picture (ms a page), and the lobby screens' loop on a fake lobby whose screen is
// drawn on a Canvas every iteration (ms an iteration). Run with FONTCONFIG_FILE set to
// build/pinned-fonts/fonts.conf for the tests' fonts.
#include <benchmark/benchmark.h>

#include <sstream>

#include "kelprun/runtime.h"
#include "talvok/canvas/canvas.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/host/training_tools.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pages/direct_netplay_page.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"
#include "talvok/platform/recording_host_window.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;

// A host on a recording window with a training battle running in guest memory.
struct TrainingHost {
  TrainingHost() : runtime(0x2000000) {
    talvok::HostWindowEnvironment environment;
    environment.window = "1";
    talvok::init_host(runtime, settings, environment,
                      [] { return std::make_unique<talvok::platform::RecordingHostWindow>(); }, log);
    runtime.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
  }
  ~TrainingHost() { talvok::reset_host(); }
  kelprun::Runtime runtime;
  talvok::SettingsState settings;
  std::ostringstream log;
  std::vector<u32> picture = std::vector<u32>(480 * 272, 0xFF336699u);
};

// A clock that only moves when slept on.
struct StepClock : talvok::PaceClock {
  kelprun::i64 now_ns() override { return now; }
  void sleep_until_ns(kelprun::i64 t) override { now = t > now ? t : now; }
  void yield() override {}
  kelprun::i64 now = 1'000'000'000'000;
};

void BM_TrainingToolsFrame(benchmark::State& state) {
  TrainingHost host;
  StepClock clock;
  const talvok::ScreenOpening opening{host.runtime, host.picture.data(), 480, 272, clock, host.log};
  const talvok::PresentScreens::RePresent re_present = [](int) {};
  for (auto _ : state) {
    talvok::training_tools_frame(opening, re_present);
    clock.now += 16'683'000;
  }
  if (!talvok::host_state().training.tools_active) state.SkipWithError("no training battle");
  state.SetLabel("ns a frame");
}
BENCHMARK(BM_TrainingToolsFrame)->Unit(benchmark::kNanosecond);

void BM_DirectNetplayPageBuiltAndDrawn(benchmark::State& state) {
  TrainingHost host;
  talvok::DirectNetplayForm form;
  form.is_host = false;
  form.host_address = "10.0.0.5";
  talvok::DirectNetplayView view;
  view.port_text = "27800";
  view.session_open = true;
  view.connected = true;
  view.peer_address = "10.0.0.5:27800";
  view.ping = 23;
  for (auto _ : state) {
    talvok::MenuPage page;
    talvok::build_direct_netplay_page(form, view, page);
    talvok::menu_text_raster(host.picture.data(), 480, 272, talvok::kDirectNetplayReadyRow, page);
    benchmark::DoNotOptimize(page.subtitle.data());
  }
  state.SetLabel("ms a page");
}
BENCHMARK(BM_DirectNetplayPageBuiltAndDrawn)->Unit(benchmark::kMillisecond);

constexpr int kLobbyIterations = 60;

// The lobby's step fills a room list; its screen is the game's picture, a panel, the rows and
// the cards' names on a Canvas. The opening's view is not drawn, so no fade-in is timed.
void install_fake_lobby(int& step) {
  talvok::HostFeatureHooks& hooks = talvok::host_feature_hooks();
  hooks.lobby_input = [&step](int, const talvok::LobbyInput&, talvok::LobbyScreenView& view) {
    view.type = 1;
    talvok::RoomRow room;
    room.room_name = "Evening sets";
    room.host_name = "Kirin";
    room.host_fighter = "la0";
    room.format_text = "First to 3";
    room.status_text = "Waiting";
    view.rooms.assign(8, room);
    view.my_card.name = "Player";
    return ++step > kLobbyIterations ? talvok::kLobbyLeave : talvok::kLobbyStay;
  };
  hooks.lobby_screen = [&step](const talvok::LobbyScreenView& view, const u32* picture, int width, int height,
                               std::vector<u32>& out) {
    if (step == 0) return false;
    talvok::Canvas canvas;
    talvok::canvas_from_picture(canvas, picture, width, height);
    talvok::canvas_gradient_rect(canvas, 20, 20, 440, 232, 0xC0102030u, 0xC0203040u);
    int y = 40;
    for (const talvok::RoomRow& row : view.rooms) {
      talvok::text(canvas, 32, y, row.room_name + "  " + row.host_name + "  " + row.format_text, 0xFFFFFFFFu, true);
      y += 22;
    }
    talvok::text(canvas, 32, 230, view.my_card.name, 0xFFE0C060u, true);
    talvok::canvas_export(canvas, out);
    return true;
  };
}

void BM_LobbyLoopIteration(benchmark::State& state) {
  TrainingHost host;
  StepClock clock;
  const talvok::ScreenOpening opening{host.runtime, host.picture.data(), 480, 272, clock, host.log};
  int step = 0;
  install_fake_lobby(step);
  for (auto _ : state) {
    step = 0;
    talvok::host_state().curtain_dark = true;
    talvok::run_lobby_screens(opening, false, false);
  }
  talvok::reset_host_feature_hooks();
  state.counters["seconds_an_iteration"] = benchmark::Counter(
      kLobbyIterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LobbyLoopIteration)->Unit(benchmark::kMillisecond);

}  // namespace
