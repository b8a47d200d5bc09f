// The game's pads 2-4 fed from SDL's virtual game controllers as pads 2 to 4 of the machine,
// through the controller library as the program starts it.
#include <SDL2/SDL.h>

#include <memory>

#include "local_play_fixture.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/platform/sdl_controllers.h"
#include "virtual_controller.h"

namespace talvok {
namespace {

using kelprun::u32;

// Runs the local-play fixture with its pads restarted on an SDL controller library that sees four
// virtual controllers. Each test changes those controllers, refreshes the library, ends a frame
// and reads the samples from guest memory.
class VirtualPads : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    stop_pads();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    controllers_ = std::make_unique<SdlControllers>();
    for (auto& pad : pads_) pad = std::make_unique<testing::VirtualController>();
    // The four controllers were attached after the library was made, so it looks again before the
    // pads start on it.
    controllers_->refresh();
    setenv("TALVOK_NATIVE_PADS", "0", 1);
    start_pads(PadBackends{nullptr, controllers_.get(), {}});
    unsetenv("TALVOK_NATIVE_PADS");
  }
  void TearDown() override {
    // The pads stop first because they were started with a bare pointer to controllers_. The rest
    // is then released in the reverse order of SetUp, with SDL's event subsystem last.
    stop_pads();
    for (auto& pad : pads_) pad.reset();
    controllers_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    LocalPlayTest::TearDown();
  }

  std::unique_ptr<SdlControllers> controllers_;
  std::array<std::unique_ptr<testing::VirtualController>, 4> pads_;
};

TEST_F(VirtualPads, EachFightersControllerFillsItsBuffer) {
  ASSERT_TRUE(pads_[3]->attached()) << SDL_GetError();
  pads_[1]->press(SDL_CONTROLLER_BUTTON_Y);
  pads_[2]->press(SDL_CONTROLLER_BUTTON_X);
  pads_[3]->press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pads_[3]->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  controllers_->refresh();
  set_players_from_screen({4, 1, 2, 3});
  end_frame();
  call(TALVOK_GUEST_SDK_MEMCPY, TALVOK_GUEST_PAD_SAMPLES + 80, TALVOK_GUEST_PAD_SAMPLES);
  const struct {
    u32 pad;
    u32 buttons;
    // 128 is the stick at rest, and the full 32767 pushed on pad 3 arrives as 255.
    u32 x;
  } expected[] = {{1, kPspTriangle, 128}, {2, kPspSquare, 128}, {3, kPspLeft, 255}};
  for (const auto& e : expected) {
    // Each pad has an 80-byte block and the sample read is 64 bytes into it, so pad 1 is read at
    // offset 224.
    const u32 sample = TALVOK_GUEST_PAD_SAMPLES + 80 + 80 * e.pad + 16 * 4;
    EXPECT_EQ(peek(sample + 4), e.buttons) << e.pad;
    EXPECT_EQ(memory().load8(sample + 8), e.x) << e.pad;
  }
  // A controller pulled out: its fighter's buffer goes neutral.
  pads_[2]->detach();
  controllers_->refresh();
  frame += 1;
  end_frame();
  call(TALVOK_GUEST_SDK_MEMCPY, TALVOK_GUEST_PAD_SAMPLES + 80, TALVOK_GUEST_PAD_SAMPLES);
  EXPECT_EQ(peek(TALVOK_GUEST_PAD_SAMPLES + 80 + 160 + 16 * 4 + 4), 0u);
}

}  // namespace
}  // namespace talvok
