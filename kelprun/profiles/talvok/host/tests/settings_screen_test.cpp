// The settings pages screen in process: leaving rows, the Controls capture through scripted
// and held keys, the resolution scale's cycles, the jukebox's preview, a window closed, and what
// reaches the live settings and their file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "screen_test.h"
#include "support/ogg/ogg_writer.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/menu_pages/settings_pages.h"
#include "talvok/settings/settings_apply.h"

namespace talvok {
namespace {

class SettingsScreen : public ScreenTest {
 protected:
  // A screen that never leaves is ended by closing the window.
  void run(int first_page, int close_after = 400) {
    clock_.between = [this, close_after, previous = clock_.between](int done) {
      if (previous) previous(done);
      if (done == close_after) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    run_settings_pages(opening(), first_page);
  }
  Settings live() const { return current_settings(settings_); }
  std::string file() const {
    std::ifstream in(settings_.path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SettingsScreen, EscapeFromControlsLandsOnPcSettingsAndASecondLeaves) {
  queue({27});
  run(kControlsPage, 30);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");  // one Escape did not leave
  EXPECT_EQ(resumes_, 1);

  host_state().window_closed = false;
  runtime_.clear_stop();
  clock_.iterations = 0;
  queue({27, 27});
  run(kControlsPage);
  EXPECT_EQ(runtime_.error_text(), "");
  EXPECT_EQ(clock_.iterations, 11);
  EXPECT_TRUE(keyboard_input().escape_latched);
  EXPECT_EQ(keyboard_input().held_mask, ~0u);
  EXPECT_EQ(host_state().settings_menu_opened, 2u);
  EXPECT_EQ(host_state().settings_menu_changes, 0u);
}

TEST_F(SettingsScreen, ASwappedKeyIsAppliedAndSavedAndSwappingBackStoresZeros) {
  queue({40, 13, 222, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys[0], 222u);
  EXPECT_EQ(live().bind_keys[1], 186u);
  EXPECT_NE(file().find("bind_keys="), std::string::npos);
  EXPECT_EQ(host_state().settings_menu_changes, 1u);

  queue({40, 13, 186, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys, (std::array<kelprun::u32, 8>{}));
}

TEST_F(SettingsScreen, EscapeCancelsACaptureAndBindsNothing) {
  queue({40, 13, 27, 27, 27});
  run(kControlsPage);
  EXPECT_EQ(clock_.iterations, 29);
  EXPECT_EQ(live().bind_keys, (std::array<kelprun::u32, 8>{}));
  EXPECT_EQ(host_state().settings_menu_changes, 0u);
}

TEST_F(SettingsScreen, AKeyHeldWhenTheCaptureStartsIsNotTaken) {
  queue({40});
  clock_.between = [this](int done) {
    if (done == 7) key_table().set(vk::kReturn, true);  // confirms, and stays down
    if (done == 10) key_table().set('K', true);
    if (done == 12) queue({27, 27});
  };
  run(kControlsPage);
  EXPECT_EQ(live().bind_keys[0], static_cast<kelprun::u32>('K'));
}

TEST_F(SettingsScreen, TheResolutionScaleCyclesToThreeOrToSix) {
  struct Case {
    bool vulkan;
    int rights;
    int scale;
  };
  const Case cases[] = {{false, 2, 3}, {false, 3, 1}, {true, 3, 4}, {true, 5, 6}, {true, 6, 1}};
  for (const Case& c : cases) {
    Settings start = live();
    start.render_scale = 1;
    settings_.vulkan_draws_3d = c.vulkan;
    apply_settings(runtime_, settings_, start);
    queue({40});
    for (int i = 0; i < c.rights; ++i) queue({39});
    queue({27});
    run(kPcGraphicsPage);
    EXPECT_EQ(live().render_scale, c.scale) << c.vulkan << " " << c.rights;
  }
}

TEST_F(SettingsScreen, PackVolumeStopsAtItsEndsAndConfirmAloneLeavesIt) {
  queue({40, 40, 39, 39, 39, 39, 39, 39, 13, 27});
  run(kJukeboxPage);
  EXPECT_EQ(live().bgm_volume, 150);
}


// A sound device that reports itself full while its gate is shut: a preview on it plays until
// the test opens the gate, then runs to its end at once.
class GatedSink : public RecordingAudioSink {
 public:
  explicit GatedSink(const std::atomic<bool>& open) : open_(open) {}
  kelprun::u32 buffers_held() const override { return open_ ? 0 : 1000; }

 private:
  const std::atomic<bool>& open_;
};

// The jukebox page previews the selected track and moves a playing preview with the track; the
// preview row is drawn again when a preview ends by itself; leaving the pages stops it.
TEST_F(SettingsScreen, TheJukeboxPreviewFollowsTheTrackAndStopsWhenThePagesClose) {
  for (const char* name : {"packs/P/one.ogg", "packs/P/two.ogg"}) {
    test_support::OggSpec spec;
    spec.frames = 3000;
    const std::vector<kelprun::u8> bytes = test_support::write_ogg(spec);
    dir_.write_file(name, std::string(bytes.begin(), bytes.end()));
  }
  // A preview plays its track round and round; a loop past the end lets track two's stop.
  dir_.write_file("packs/P/pack.ini", "[loops]\ntwo.ogg = 3500 - 5000\n");
  {
    BgmJukebox& j = bgm_jukebox();
    std::lock_guard guard(j.lock);
    j.pack_folder = dir_.path() / "packs";
  }
  std::atomic<bool> gate{false};
  set_bgm_sink_factory([&gate] { return std::make_unique<GatedSink>(gate); });
  std::vector<int> previews;  // the previewed track each time it changed
  std::size_t presents_when_ended = 0;
  int ended_at = 0;
  clock_.between = [&](int done) {
    if (previews.empty() || previews.back() != bgm_preview_index()) previews.push_back(bgm_preview_index());
    if (ended_at == 0 && previews.size() == 3 && menu_key_queue().empty()) {
      gate = true;  // track 1's preview plays out
      for (int n = 0; n < 5000 && bgm_preview_index() != -1; ++n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      gate = false;
      ended_at = done;
      presents_when_ended = window_->presents().size();
    }
    if (ended_at != 0 && done == ended_at + 2) {
      EXPECT_GT(window_->presents().size(), presents_when_ended) << "the ended preview's row is drawn again";
      queue({40, 13, 27, 27});  // track 1 again from row 6, then out through PC Settings
    }
  };
  // Pack P; row 6 previews track 0; row 5 moves it to track 1.
  queue({39, 40, 40, 40, 40, 40, 40, 13, 38, 39});
  run_settings_pages(opening(), kJukeboxPage);
  EXPECT_EQ(runtime_.error_text(), "");
  EXPECT_EQ(previews, (std::vector<int>{-1, 0, 1, -1, 1}));
  EXPECT_EQ(bgm_preview_index(), -1) << "leaving stopped the preview";
  set_bgm_sink_factory({});
}

}  // namespace
}  // namespace talvok
