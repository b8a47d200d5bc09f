// What the screens clear at entry: the settings pages, the texture mods and the training menu
// take away the timed message and, while the Vulkan presenter runs, the overlay picture it would
// draw over theirs; the close prompt leaves both as they were.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screen_test.h"
#include "talvok/host/training_tools.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

class ScreenOverlays : public ScreenTest {
 protected:
  ~ScreenOverlays() override {
    vulkan_set_overlay(nullptr, 0, 0, 0);
    host_state().vulkan_presenting = false;
  }
};

TEST_F(ScreenOverlays, TheMenuScreensOpenWithoutTheTimedMessageOrThePresentersOverlay) {
  struct Case {
    const char* screen;
    std::function<void(const ScreenOpening&)> run;
    bool clears;
  };
  const Case cases[] = {
      {"settings pages", [](const ScreenOpening& o) { run_settings_pages(o, 0); }, true},
      {"texture mods", [](const ScreenOpening& o) { run_texture_mods(o); }, true},
      {"training menu", [](const ScreenOpening& o) { run_training_menu(o); }, true},
      {"close prompt", [](const ScreenOpening& o) { run_close_prompt(o); }, false},
  };
  const std::vector<kelprun::u32> overlay(480 * 272, 0x80402010);
  for (const Case& c : cases) {
    for (const bool presenting : {true, false}) {
      SCOPED_TRACE(std::string(c.screen) + (presenting ? " with the Vulkan presenter" : " without it"));
      host_state().window_closed = false;
      runtime_.clear_stop();
      clock_.iterations = 0;
      host_state().vulkan_presenting = presenting;
      vulkan_set_overlay(overlay.data(), 480, 272, 5);
      show_timed_message("Saved", 10, clock_.now_ns());
      // Seen after the entry, before the first iteration's end; then the window closes.
      const kelprun::u32* overlay_seen = nullptr;
      bool message_seen = false;
      clock_.between = [&](int done) {
        if (done != 1) return;
        overlay_seen = vulkan_overlay_picture();
        message_seen = timed_message_showing(clock_.now_ns());
        platform::WindowEvent close;
        close.kind = platform::WindowEvent::Kind::close;
        window_->queue_event(close);
      };
      ::testing::internal::CaptureStdout();
      c.run(opening());
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(runtime_.error_text(), "The window was closed");
      EXPECT_EQ(overlay_seen, c.clears && presenting ? nullptr : overlay.data());
      EXPECT_EQ(message_seen, !c.clears);
      show_timed_message("", 0, clock_.now_ns());
    }
  }
}

}  // namespace
}  // namespace talvok
