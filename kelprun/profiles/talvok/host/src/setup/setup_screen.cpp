/*
 * Runs the disc setup screen shown before the game, with buttons to browse for an image, launch
 * and exit. SetupScreen::run() loops over input, focus, the chosen action, a timed check of the
 * executable and drawing, all working on one model that the frame is drawn from. Launch is granted
 * only when both the disc state and the executable state are good; any other way out returns
 * false. Developer switches can feed keys, replace the file chooser with a fixed path and write
 * pictures of the screen.
 */
#include "talvok/host/setup_screen.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/host/picture_point.h"
#include "talvok/file_chooser/file_chooser.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/setup_screen/setup_frame.h"
#include "talvok/setup_screen/setup_pictures.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::i64;

constexpr i64 kSecondNs = 1'000'000'000;
constexpr i64 kPickMessageNs = 6 * kSecondNs;
constexpr i64 kRefusalMessageNs = 4 * kSecondNs;
// Counted in frames: the first scripted key comes on frame 30 and the next ones on frames 50, 70
// and so on.
constexpr int kFirstScriptedKeyFrame = 30;
constexpr int kScriptedKeyGap = 20;
constexpr const char* kSetupTitle = "TalvokNative \u2014 Disc Setup";

// The values are also the focus order, which move_focus() steps through with a remainder of 3, and
// are compared with the results of setup_button_at().
enum Button { kBrowse = 0, kLaunch = 1, kExit = 2, kNone = -1 };

// The developer switches, read once as the screen opens.
struct SetupSwitches {
  std::deque<std::string> keys;  // TALVOK_DEV_SETUP_KEYS
  fs::path pick;                 // TALVOK_DEV_SETUP_PICK
  std::optional<ShotFolder> shots;  // TALVOK_DEV_SETUP_SHOTS
};

SetupSwitches read_switches(std::ostream& log) {
  SetupSwitches switches;
  const std::string keys(kelprun::env_text("TALVOK_DEV_SETUP_KEYS"));
  std::size_t at = 0;
  // Splits at commas and skips empty parts: "X,,D" gives X and D. At the last part the end of the
  // text stands in for the comma, and the step past it ends the loop.
  while (at <= keys.size()) {
    const std::size_t comma = std::min(keys.find(',', at), keys.size());
    if (comma > at) switches.keys.push_back(keys.substr(at, comma - at));
    at = comma + 1;
  }
  switches.pick = fs::path(kelprun::env_text("TALVOK_DEV_SETUP_PICK"));
  if (const std::string_view shots = kelprun::env_text("TALVOK_DEV_SETUP_SHOTS"); !shots.empty()) {
    switches.shots = make_shot_folder(fs::path(shots), log);
  }
  return switches;
}

// The menu bits of a scripted key; F11 switches full screen itself.
u32 scripted_key_bits(const std::string& name, std::ostream& log) {
  static constexpr struct {
    const char* name;
    u32 bits;
  } kKeys[] = {{"X", kMenuConfirm}, {"O", kMenuBack}, {"ST", kMenuStart}, {"U", kMenuUp},
               {"D", kMenuDown},    {"L", kMenuLeft}, {"R", kMenuRight}};
  if (name == "F11") {
    set_fullscreen(!host_state().fullscreen_active, log);
    return 0;
  }
  for (const auto& key : kKeys) {
    if (name == key.name) return key.bits;
  }
  // An unknown name presses nothing, yet it still uses up its turn in the queue.
  return 0;
}

// An image of another version is accepted too, so launching does not require the preferred one.
bool usable(int disc_state) { return disc_state == DiscCheck::kPreferred || disc_state == DiscCheck::kOtherVersion; }

class SetupScreen {
 public:
  SetupScreen(kelprun::Runtime& runtime, const SetupCallbacks& callbacks, PaceClock& clock, std::ostream& log)
      : runtime_(runtime), callbacks_(callbacks), clock_(clock), log_(log), switches_(read_switches(log)) {}

  bool run();

 private:
  void refresh_disc();
  void refresh_eboot();
  void update_ready() { model_.launch_ready = usable(model_.disc_state) && model_.eboot_state == 1; }
  // The text stays in the model until run() finds its time has passed. A newer message replaces
  // the old one and its time.
  void show(std::string message, i64 for_ns) {
    model_.message = std::move(message);
    message_until_ns_ = clock_.now_ns() + for_ns;
  }
  u32 frame_buttons();
  int clicked_button();
  void fullscreen_keys();
  void move_focus(u32 buttons);
  // The chosen button's action; true when the screen ends, with `launch` its result.
  bool act(int button, bool& launch);
  void browse();
  void shoot(const std::vector<u32>& pixels);

  kelprun::Runtime& runtime_;
  const SetupCallbacks& callbacks_;
  PaceClock& clock_;
  std::ostream& log_;
  SetupSwitches switches_;
  SetupScreenModel model_;
  DiscCheck disc_;
  fs::path start_folder_;
  i64 message_until_ns_ = 0;
  i64 next_eboot_ns_ = 0;
  int key_counter_ = kFirstScriptedKeyFrame;
  kelprun::u64 shot_number_ = 0;
  std::string last_signature_;
  bool f11_down_ = false;
};

// Checks the disc again and copies the result into the model. Names are left empty when no image
// is known, but start_folder_ keeps its last value, so the chooser can still open there.
void SetupScreen::refresh_disc() {
  disc_ = callbacks_.check_disc();
  model_.disc_state = disc_.state;
  model_.image_name = disc_.path.empty() ? std::string() : display_name(disc_.path.filename().string());
  model_.image_folder = disc_.path.empty() ? std::string() : display_name(disc_.path.parent_path().string());
  model_.disc_message = disc_.message;
  if (!disc_.path.empty()) start_folder_ = disc_.path.parent_path();
  load_disc_menu_pictures(runtime_);
}

// An executable that cannot be read while the screen is open (one being copied in) is said as
// its message and checked again a second later; nothing of it is kept.
void SetupScreen::refresh_eboot() {
  std::string message;
  try {
    model_.eboot_state = static_cast<int>(callbacks_.check_eboot(message));
  } catch (const std::exception& error) {
    model_.eboot_state = static_cast<int>(EbootState::kWrongFile);
    // Replaces whatever the check had written before it failed.
    message = error.what();
  }
  model_.eboot_message = message;
}

u32 SetupScreen::frame_buttons() {
  u32 buttons = poll_menu_buttons();
  // The counter runs only while keys are waiting. Scripted bits are added to the real buttons, so
  // both can act in one frame.
  if (switches_.keys.empty() || --key_counter_ > 0) return buttons;
  key_counter_ = kScriptedKeyGap;
  const std::string key = switches_.keys.front();
  switches_.keys.pop_front();
  return buttons | scripted_key_bits(key, log_);
}

// A click also moves the focus to its button, so the keys carry on from there. A click beside the
// buttons gives kNone and leaves the focus alone.
int SetupScreen::clicked_button() {
  int x = 0;
  int y = 0;
  int clicks = 1;
  if (!take_picture_click(x, y, clicks)) return kNone;
  const int button = setup_button_at(x, y);
  if (button != kNone) model_.focus = button;
  return button;
}

// Both shortcuts switch on the press alone: the last state of each is remembered, so holding the
// keys does not flip the mode on each frame.
void SetupScreen::fullscreen_keys() {
  HostState& state = host_state();
  const bool f11 = keyboard_focus() && key_down(vk::kF1 + 10);
  if (f11 && !f11_down_) set_fullscreen(!state.fullscreen_active, log_);
  f11_down_ = f11;
  KeyboardInput& keyboard = keyboard_input();
  const bool alt_enter = key_down(vk::kMenu) && key_down(vk::kReturn);
  if (alt_enter && !keyboard.alt_enter_down) {
    keyboard.alt_enter_down = true;
    keyboard.enter_after_alt = true;
    set_fullscreen(!state.fullscreen_active, log_);
  }
  if (!alt_enter) keyboard.alt_enter_down = false;
}

void SetupScreen::move_focus(u32 buttons) {
  int step = 0;
  // Up and left together still count as one step back, and opposite directions cancel out.
  if (buttons & (kMenuUp | kMenuLeft)) --step;
  if (buttons & (kMenuDown | kMenuRight)) ++step;
  // Adding 3 keeps the sum from going negative: from kBrowse, a step back gives (0 - 1 + 3) % 3 =
  // 2, which is kExit.
  model_.focus = (model_.focus + step + 3) % 3;
}

void SetupScreen::browse() {
  const fs::path path = !switches_.pick.empty()
                            ? switches_.pick
                            : choose_disc_image(start_folder_, callbacks_.program_folder, clock_);
  // The chooser sets its own title and reads the same buttons and mouse. The title is put back and
  // leftover presses are dropped, so that the click that picked a file does not also press a
  // button here.
  host_platform_window()->set_title(kSetupTitle);
  poll_menu_buttons();
  host_state().clicked = false;
  // Nothing was chosen, so the earlier image, message and focus stay as they are.
  if (path.empty()) return;
  // Must come before refresh_disc(): check_disc() takes no path, so the choice can reach it only
  // by being remembered.
  const std::string message = callbacks_.remember_image(path);
  refresh_disc();
  log_ << "[setup] chosen " << path.filename().string() << ": state " << model_.disc_state;
  if (!disc_.message.empty()) log_ << " (" << disc_.message << ")";
  log_ << "\n";
  show(message, kPickMessageNs);
  update_ready();
  // Moves on to the next likely step, so one confirm starts the game.
  if (model_.launch_ready) model_.focus = kLaunch;
}

// Exit returns true and leaves launch at false, as the caller set it. A launch that is not ready
// shows what is needed, with the disc named before the executable, and keeps the screen open.
bool SetupScreen::act(int button, bool& launch) {
  switch (button) {
    case kBrowse: browse(); return false;
    case kLaunch:
      if (usable(model_.disc_state) && model_.eboot_state == 1) {
        launch = true;
        return true;
      }
      show(usable(model_.disc_state) ? "The decrypted EBOOT.BIN is needed in the game folder first."
                                     : "Choose the disc image first (Browse for ISO...).",
           kRefusalMessageNs);
      return false;
    case kExit: return true;
    default: return false;
  }
}

// Writes a picture only when focus, disc state, executable state or message has changed. Hover and
// animation are left out of the signature, as they would give far too many files.
void SetupScreen::shoot(const std::vector<u32>& pixels) {
  if (!switches_.shots) return;
  const std::string signature = std::to_string(model_.focus) + "/" + std::to_string(model_.disc_state) + "/" +
                                std::to_string(model_.eboot_state) + "/" + model_.message;
  if (signature == last_signature_) return;
  last_signature_ = signature;
  std::vector<u8> rgb;
  rgb.reserve(pixels.size() * 3);
  // Takes the three colour bytes from the high one down and drops the top byte: 0x00112233 becomes
  // 11, 22, 33.
  for (u32 p : pixels) rgb.insert(rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
  char name[32];
  std::snprintf(name, sizeof name, "setup_%03llu.png", static_cast<unsigned long long>(shot_number_++));
  write_shot(*switches_.shots, name, rgb, Canvas::kWidth, Canvas::kHeight);
}

bool SetupScreen::run() {
  HostState& state = host_state();
  refresh_disc();
  refresh_eboot();
  update_ready();
  model_.focus = model_.launch_ready ? kLaunch : kBrowse;
  log_ << "[setup] disc setup screen: image " << (model_.image_name.empty() ? "none" : model_.image_name)
       << " (state " << model_.disc_state << "), EBOOT state " << model_.eboot_state << "\n";
  next_eboot_ns_ = clock_.now_ns() + kSecondNs;
  poll_menu_buttons();  // a press from before the screen does not count
  std::vector<u32> pixels;
  bool launch = false;
  for (;;) {
    const u32 buttons = frame_buttons();
    const int clicked = clicked_button();
    fullscreen_keys();
    // The focus moves before confirm is looked at, so a direction and confirm in one frame act on
    // the new button.
    move_focus(buttons);
    // While back is pressed no button acts, not even a click. Otherwise start always means launch,
    // confirm means the focused button, and a click counts last.
    if ((buttons & kMenuBack) == 0) {
      const int button = (buttons & kMenuStart) ? kLaunch : (buttons & kMenuConfirm) ? model_.focus : clicked;
      if (act(button, launch)) break;
    }
    // Looks at the executable once a second, so a file copied in while the screen is open is
    // noticed without a restart. Only a change of state is logged.
    if (clock_.now_ns() >= next_eboot_ns_) {
      next_eboot_ns_ = clock_.now_ns() + kSecondNs;
      const int before = model_.eboot_state;
      refresh_eboot();
      if (model_.eboot_state != before) log_ << "[setup] EBOOT state " << model_.eboot_state << "\n";
    }
    // Comes after the action and the check, so the frame drawn below shows their result.
    update_ready();
    if (!model_.message.empty() && clock_.now_ns() >= message_until_ns_) model_.message.clear();
    // Where the pointer is now: after a pick it may have moved in the chooser.
    int x = 0;
    int y = 0;
    model_.hover = pointer_in_picture(x, y) ? setup_button_at(x, y) : kNone;
    setup_screen_frame(model_, pixels);
    shoot(pixels);
    present_menu_canvas(pixels.data(), Canvas::kWidth, Canvas::kHeight);
    // Leaves with launch still false, since a granted launch has already left the loop above.
    if (state.window_closed) break;
    ++model_.anim_tick;
    sleep_one_screen_frame(clock_);
  }
  return launch;
}

}  // namespace

bool run_setup_screen(kelprun::Runtime& runtime, const SetupCallbacks& callbacks, PaceClock& clock, std::ostream& log) {
  HostState& state = host_state();
  platform::HostWindow* window = host_platform_window();
  // Without an open window there is nothing to show, and the result is the same as for exit.
  if (!state.window_open || window == nullptr) return false;
  state.setup_screen_showing = true;
  window->set_title(kSetupTitle);
  if (callbacks.fullscreen) set_fullscreen(true, log);
  SetupScreen screen(runtime, callbacks, clock, log);
  const bool launch = screen.run();
  state.setup_screen_showing = false;
  // Records the mode the user leaves the screen in, which may differ from the one asked for by the
  // callbacks.
  state.setup_fullscreen = state.fullscreen_active ? 1 : 0;
  window->set_title(state.base_title);
  end_host_screen();
  log << "[setup] " << (launch ? "launching the game" : state.window_closed ? "window closed" : "exit chosen") << "\n";
  return launch;
}

// Uses the system clock and standard output; the longer form lets a caller supply its own.
bool run_setup_screen(kelprun::Runtime& runtime, const SetupCallbacks& callbacks) {
  return run_setup_screen(runtime, callbacks, system_pace_clock(), std::cout);
}

}  // namespace talvok
