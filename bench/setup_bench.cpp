// The disc setup screen: a frame without and with the disc's pictures, the backdrop's
// duotone pass alone, the three pictures' load split into reading and unpacking the title set
// against decoding and recolouring them, and the image chooser listing and sorting a folder of
// 20,000 names and drawing a page of 14 rows of 200-byte names. Run with FONTCONFIG_FILE set to
// build/pinned-fonts/fonts.conf for the tests' fonts.
#include <benchmark/benchmark.h>

#include <fstream>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/file_chooser/file_chooser.h"
#include "talvok/file_chooser/file_chooser_frame.h"
#include "talvok/setup_screen/setup_frame.h"
#include "talvok/setup_screen/setup_pictures.h"

namespace {

using talvok::u8;

// Times whole setup frames built from a fixed model, then single stages run by themselves. The
// font and the disc image are made at first use and kept for later calls. Picture data goes from
// the disc image through read_title_set to setup_pictures_from, and frame stores the result in the
// shared setup_pictures state before its timed loop. The chooser benchmarks use none of that
// picture state: each works on a chooser of its own.
const talvok::PgfFont& font() {
  static const talvok::PgfFont f = [] {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    talvok::PgfFont parsed;
    talvok::parse_pgf(parsed, {reinterpret_cast<const u8*>(file.data()), file.size()});
    return parsed;
  }();
  return f;
}

// A disc with the title pack, written once.
struct TitleDisc {
  // Declared before runtime, so it is destroyed after it, and the image's folder outlasts the
  // runtime that was given its path.
  test_support::TempDir dir;
  kelprun::Runtime runtime{0x2000000};
  TitleDisc() { runtime.set_disc_image_path(dir.write_file("disc.iso", test_support::disc_with_title_pack())); }
};
TitleDisc& title_disc() {
  static TitleDisc disc;
  return disc;
}

// The fields are set by hand with no disc check, so each benchmark run starts from the same state.
talvok::SetupScreenModel ready_model() {
  talvok::SetupScreenModel model;
  model.focus = 1;
  model.disc_state = 1;
  model.image_name = "talvok7.iso";
  model.image_folder = "/home/player/games";
  model.eboot_state = 1;
  model.eboot_message = "game/EBOOT.BIN";
  model.launch_ready = true;
  model.message = "Disc checked: QXRV52804 v01.01. Saved as iso_path=games/talvok7.iso";
  return model;
}

void frame(benchmark::State& state, bool pictures) {
  talvok::use_canvas_pgf_font(&font());
  // The pictures are shared state and the library may call a benchmark several times, so the case
  // without pictures must start by clearing them.
  talvok::reset_setup_pictures();
  if (pictures) {
    std::string error;
    talvok::setup_pictures() = talvok::setup_pictures_from(*talvok::read_title_set(title_disc().runtime, error));
  }
  talvok::SetupScreenModel model = ready_model();
  // Kept outside the loop so that its storage can be reused from frame to frame.
  std::vector<talvok::u32> out;
  for (auto _ : state) {
    ++model.anim_tick;
    talvok::setup_screen_frame(model, out);
    benchmark::DoNotOptimize(out.data());
  }
  talvok::reset_setup_pictures();
}

void BM_SetupFrameWithoutPictures(benchmark::State& state) { frame(state, false); }
void BM_SetupFrameWithPictures(benchmark::State& state) { frame(state, true); }
BENCHMARK(BM_SetupFrameWithoutPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetupFrameWithPictures)->Unit(benchmark::kMicrosecond);

void BM_SetupDuotone(benchmark::State& state) {
  talvok::Canvas canvas;
  // Fills the canvas with varied, repeatable colours whose top byte stays 0xFF: pixel 1 is
  // 0xFF9E3779 and pixel 2 is 0xFF3C6EF3.
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = 0xFF000000u | static_cast<talvok::u32>(i * 2654435761u >> 8);
  for (auto _ : state) {
    talvok::setup_duotone(canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_SetupDuotone)->Unit(benchmark::kMicrosecond);

void BM_SetupPicturesReadAndUnpack(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(talvok::read_title_set(title_disc().runtime, error));
}
void BM_SetupPicturesDecodeAndRecolour(benchmark::State& state) {
  std::string error;
  // Read once before the loop, so that only decoding and recolouring are timed.
  const std::vector<u8> set = *talvok::read_title_set(title_disc().runtime, error);
  for (auto _ : state) benchmark::DoNotOptimize(talvok::setup_pictures_from(set));
}
BENCHMARK(BM_SetupPicturesReadAndUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetupPicturesDecodeAndRecolour)->Unit(benchmark::kMillisecond);

void BM_ChooserListing20000(benchmark::State& state) {
  test_support::TempDir dir;
  // 7919 shares no factor with 20000, so each number from 0 to 19999 comes up once, out of order:
  // 0, 7919, 15838, 3757. The names are therefore distinct, and each stream leaves an empty file.
  for (int i = 0; i < 20000; ++i) std::ofstream(dir.path() / ("Disc " + std::to_string(i * 7919 % 20000) + ".iso"));
  talvok::FileChooser chooser;
  for (auto _ : state) {
    talvok::open_chooser_folder(chooser, dir.path());
    benchmark::DoNotOptimize(chooser.entries.data());
  }
}
BENCHMARK(BM_ChooserListing20000)->Unit(benchmark::kMillisecond);

void BM_ChooserFrame(benchmark::State& state) {
  talvok::FileChooser chooser;
  chooser.folder = "/home/player/Games/PSP";
  // 196 letters and the four of ".iso" make 200 bytes; the rows run from 'a' to 'n'. Entries go in
  // directly, so no folder is read.
  for (int i = 0; i < 14; ++i) chooser.entries.push_back({std::string(196, char('a' + i)) + ".iso", false});
  talvok::Canvas canvas;
  for (auto _ : state) {
    talvok::draw_file_chooser(canvas, chooser, 3, -1);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_ChooserFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
