// The frame scene in process with meter shots on: a training battle's records written at
// install, the frame data and the input display on and a notice, so the dumps carry the
// overlay at render scales 1 and 3; without the records the dumps are the scene's own and the
// overlay's layer never changes.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "frame_scene_run.h"
#include "kelprun/runtime.h"
#include "support/golden_picture.h"
#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/install_overlay.h"
#include "talvok/overlay/overlay_compositor.h"
#include "talvok_guest_addresses.h"

namespace {

namespace fs = std::filesystem;
using kelprun::u32;

constexpr int kDumpedFrame = 6;

// The slots and mode of a training battle; the first fighter's button word holds a press.
void write_training_records(kelprun::Runtime& runtime) {
  // Guest addresses used as the two fighters' objects. They go into the slot table below, and the
  // first is also the base of the button word, so the table and that store must keep using the
  // same value.
  constexpr u32 kFighters[2] = {0x09C00000, 0x09C10000};
  runtime.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  for (u32 slot = 0; slot < 2; ++slot) {
    // A slot takes eight bytes: a word set to 1, then the fighter's address. Slot 1 therefore
    // fills the table's bytes 8 to 15.
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, kFighters[slot]);
  }
  runtime.memory.store32(kFighters[0] + 7064, 0x80 | 0x8);
}

// What one run leaves behind for the checks. If no dump could be read, the sizes stay 0 and `dump`
// stays empty, so a test has to check `width` before it compares pictures.
struct MeterRun {
  std::vector<u32> dump;  // 0x00RRGGBB
  int width = 0, height = 0;
  // Copied from the overlay layer at the end of the run, before the layer is reset; 0 means that
  // the layer never changed.
  kelprun::u64 generation = 0;
};

MeterRun run_with_meter_shots(bool records, int scale) {
  test_support::TempDir dir;
  MeterRun out;
  {
    // The switches are cleared when the run ends, also when it throws.
    test_support::ScopedEnvironment env;
    env.set("TALVOK_DEV", "1")
        .set("TALVOK_DEV_METER_SHOT", "1")
        .set("TALVOK_SCREENSHOT_DIR", dir.path().c_str())
        .set("TALVOK_SCREENSHOT_FRAMES", std::to_string(kDumpedFrame).c_str());
    // The overlay's state belongs to the process, not to the runtime, so it is reset before the
    // run as well as after it. Otherwise an earlier test could leave panels or a generation count
    // that this run would report as its own.
    talvok::live_switches().reset();
    talvok::reset_overlay_layer();
    talvok::reset_overlay_compositor();
    talvok::reset_rounds_tracker();
    testing::internal::CaptureStdout();
    frame_scene::run_in_process(
        [records](kelprun::Runtime& runtime) {
          // The overlay fills in this table first, and only then is it moved into place as the
          // window calls.
          talvok::WindowCalls calls;
          talvok::install_overlay(runtime, calls);
          talvok::set_window_calls(std::move(calls));
          // The overlay is already installed here, so the run without records shows that an
          // installed overlay with nothing to show leaves the picture alone.
          if (!records) return;
          write_training_records(runtime);
          talvok::set_input_display(true);
          talvok::show_notice("Frame data ON", 600, 0);
        },
        [&out](kelprun::Runtime&) { out.generation = talvok::overlay_layer().generation; }, scale);
    testing::internal::GetCapturedStdout();
  }
  // These resets follow the closing of the environment's scope, so the switches are reset when the
  // meter shot variables are already gone.
  talvok::reset_window_calls();
  talvok::live_switches().reset();
  talvok::reset_overlay_layer();
  talvok::reset_overlay_compositor();
  talvok::reset_hud_text();
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", kDumpedFrame);
  const auto png = test_support::read_png_rgba(dir.path() / name);
  if (!png) return out;
  out.width = png->width;
  out.height = png->height;
  // Four bytes make a pixel and alpha is dropped: the bytes 12 34 56 FF become 0x00123456.
  for (std::size_t i = 0; i < png->pixels.size(); i += 4) {
    out.dump.push_back(u32{png->pixels[i]} << 16 | u32{png->pixels[i + 1]} << 8 | png->pixels[i + 2]);
  }
  return out;
}

std::string golden_difference(const MeterRun& run, const fs::path& folder, const std::string& name) {
  return test_support::golden_difference(run.dump, run.width, run.height, folder, FRAME_SCENE_ACTUALS, name,
                                         [](const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
                                           return talvok::write_png_rgb(path, rgb, w, h);
                                         });
}

TEST(FrameSceneOverlay, MeterShotsCarryTheTrainingPanelsAtScalesOneAndThree) {
  for (const int scale : {1, 3}) {
    const MeterRun run = run_with_meter_shots(true, scale);
    // A missing dump gives width 0 and stops the test here, before an empty picture is compared.
    ASSERT_EQ(run.width, FRAME_SCENE_WIDTH * scale) << "no dump at scale " << scale;
    EXPECT_GT(run.generation, 0u);
    EXPECT_EQ(golden_difference(run, fs::path(FRAME_SCENE_GOLDENS) / "meter_shots",
                                "frame_" + std::to_string(kDumpedFrame) + "_scale_" + std::to_string(scale) + ".png"),
              "");
  }
}

TEST(FrameSceneOverlay, WithoutTheRecordsTheDumpIsTheScenesOwnAndTheLayerNeverChanges) {
  const MeterRun run = run_with_meter_shots(false, 1);
  ASSERT_EQ(run.width, FRAME_SCENE_WIDTH);
  EXPECT_EQ(run.generation, 0u);
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", kDumpedFrame);
  // The golden picture is the plain scene's for the same frame, not one from the meter_shots
  // folder, so any overlay pixel shows up as a difference.
  EXPECT_EQ(golden_difference(run, FRAME_SCENE_GOLDENS, name), "");
}

}  // namespace
