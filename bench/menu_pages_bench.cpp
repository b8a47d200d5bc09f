// The host menu pages: the Controls page built and drawn on the canvas over the paused game's
// picture (aim: 2 ms or less), the plain-text drawing at a 1440 x 816 viewport, and the
// close prompt's idle iterations on a step clock (600 of them, one Escape at the end), per
// iteration. Run with FONTCONFIG_FILE set to build/pinned-fonts/fonts.conf for the tests' fonts.
#include <benchmark/benchmark.h>

#include <sstream>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/input/input_scripts.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pages/menu_text_picture.h"
#include "talvok/menu_pages/settings_pages.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/platform/recording_host_window.h"

namespace {

using talvok::u32;
using talvok::u8;

// The picture is returned by value, so the TIM2 bytes may be a temporary, as they are in
// PageScene. Decoding happens only while a scene is set up and never inside a timed loop.
talvok::MenuPicture decoded(const std::vector<u8>& tim2) {
  talvok::MenuPicture picture;
  talvok::decode_tim2(tim2.data(), tim2.size(), picture);
  return picture;
}

// Rows are appended from the top, giving w * h pixels. Bits 16 to 23 rise with x and bits 8 to 15
// with y, and the top byte is 0xFF in each pixel. The division rounds down, so the ramp stops
// short of 255: at w = 960 the last column gives 959 * 255 / 960 = 254.
std::vector<u32> game_picture(int w, int h) {
  std::vector<u32> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(0xFF000000u | u32(x * 255 / w) << 16 | u32(y * 255 / h) << 8 | 0x40);
  }
  return pixels;
}

// The canvas text on a builder font and the menu pictures of the test disc's making.
struct PageScene {
  // Fills the process-wide text state and picture set, so two scenes must not be alive at once:
  // the first one destroyed would reset both under the other.
  PageScene() {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    talvok::parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()});
    talvok::reset_canvas_text();
    // The address of a member is handed over, so the scene must stay where it is for as long as
    // text is drawn.
    talvok::use_canvas_pgf_font(&font);
    talvok::reset_menu_pictures();
    talvok::MenuPictureSet& set = talvok::menu_picture_set();
    set.pictures_loaded = true;
    set.banner_strip = decoded(test_support::menu_bar_tim2());
    set.system_buttons = decoded(test_support::button_sheet_tim2());
    set.selection_bar = decoded(test_support::menu_mode_tim2());
    set.select_window = decoded(test_support::notes_window_tim2());
    set.panels = decoded(test_support::setup_window_tim2());
    set.title_cache["menu_bg_06"] = decoded(test_support::setup_background_tim2());
    set.title_cache["menu_chr06"] = decoded(test_support::setup_character_tim2());
  }
  // The destructor body runs before the members are destroyed, so the text state is reset while
  // the font still exists.
  ~PageScene() {
    talvok::reset_menu_pictures();
    talvok::reset_canvas_text();
  }
  talvok::PgfFont font;
};

// The screen state and the page are made anew in each iteration, so building the page counts
// towards the time. The output vector lives outside the loop and can keep its storage between
// pages.
void BM_ControlsPageOnTheCanvas(benchmark::State& state) {
  PageScene scene;
  const std::vector<u32> picture = game_picture(960, 544);
  std::vector<u32> out;
  for (auto _ : state) {
    talvok::SettingsScreenState screen;
    screen.page = talvok::kControlsPage;
    screen.row = 3;
    talvok::MenuPage page;
    talvok::build_settings_page(screen, page);
    talvok::render_menu_canvas_page(talvok::complete_canvas_page(page, screen.row), picture.data(), 960, 544, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("ms a page");
}
BENCHMARK(BM_ControlsPageOnTheCanvas)->Unit(benchmark::kMillisecond);

// The page is filled once before the loop, so only the drawing is timed. Labels and values are
// parallel lists with five entries each; a new row needs an entry in both.
void BM_PlainTextAt1440x816(benchmark::State& state) {
  PageScene scene;
  const std::vector<u32> picture = game_picture(1440, 816);
  talvok::MenuPage page;
  page.title = "Local multiplayer";
  page.row_labels = {"Player 1", "Player 2", "Player 3", "Player 4", "Go to character select"};
  page.row_values = {"Keyboard", "Controller 2", "CPU", "CPU", ""};
  page.notes = {"Each player is a controller, the keyboard, or the CPU."};
  page.visible_rows = 13;
  std::vector<u32> out;
  for (auto _ : state) {
    talvok::draw_menu_text_picture(page, picture.data(), 1440, 816, 1, 1440, 816, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainTextAt1440x816)->Unit(benchmark::kMillisecond);

// A step clock whose 599th sleep queues the Escape that ends the screen at iteration 600.
class IdleClock : public talvok::PaceClock {
 public:
  kelprun::i64 now_ns() override { return now; }
  void sleep_until_ns(kelprun::i64 time_ns) override {
    // Time never runs backwards: a sleep until a moment already past leaves the clock as it was,
    // but still counts as a sleep.
    now = std::max(now, time_ns);
    if (++sleeps == 599) talvok::menu_key_queue().push_back(27);
  }
  // Each yield advances the clock by 50 microseconds, so a loop that yields until a deadline
  // reaches it; with a clock that stood still it would spin for ever.
  void yield() override { now += 50'000; }
  kelprun::i64 now = 1'000'000'000'000;
  int sleeps = 0;
};

void BM_IdleClosePromptIterations(benchmark::State& state) {
  PageScene scene;
  kelprun::Runtime runtime(0x2000000);
  talvok::SettingsState settings;
  std::ostringstream log;
  talvok::HostWindowEnvironment environment;
  environment.window = "1";
  // The host is set up once, outside the timing, with a recording window in place of a real one.
  talvok::init_host(runtime, settings, environment,
                    [] { return std::make_unique<talvok::platform::RecordingHostWindow>(); }, log);
  const std::vector<u32> picture = game_picture(480, 272);
  for (auto _ : state) {
    // A new clock for each run restarts the sleep count at 0. A shared clock would pass 599 in the
    // first run and never queue Escape again, leaving later prompts without the key that ends
    // them.
    IdleClock clock;
    talvok::run_close_prompt({runtime, picture.data(), 480, 272, clock, log});
    benchmark::DoNotOptimize(clock.sleeps);
  }
  // The reported time is for a whole run, while the item rate is for single prompt iterations:
  // 1,200 microseconds a run would be 2 microseconds an iteration.
  state.SetItemsProcessed(state.iterations() * 600);
  state.SetLabel("600 iterations a run; items are iterations");
  // Runs while the runtime, settings and log given to init_host are still alive, as they are
  // locals of this function.
  talvok::reset_host();
}
BENCHMARK(BM_IdleClosePromptIterations)->Unit(benchmark::kMicrosecond);

}  // namespace
