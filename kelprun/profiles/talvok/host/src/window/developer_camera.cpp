/*
 * Turns developer keys into camera actions and bends movement input to the follow camera's view.
 * The camera itself is reached through optional hooks, which are tested before use. Key edges, the
 * free-camera flag and the keyboard's buttons and stick are shared state, changed in place.
 * host_present runs free_camera_keys before a frame is shown and follow_camera_keys after it, the
 * latter in developer mode.
 */
#include "talvok/host/developer_camera.h"

#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <numbers>
#include <ostream>

#include "talvok/host/host_state.h"
#include "talvok/host/window_switches.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/pads/pad_decoders.h"

namespace talvok {
namespace {

constexpr double kSmoothingStep = 0.02;
constexpr double kTurnStep = 0.03;
constexpr double kShiftFactor = 4;

// The developer key combinations' own edges (M with 5, 9 or 0), apart from the host screens'.
enum ComboKey { kFive, kNine, kZero, kComboKeys };
constexpr std::array<int, kComboKeys> kComboCodes = {'5', '9', '0'};

// The keys' state at the previous call, kept between frames so that combo_presses can tell a new
// press from a held key.
std::array<bool, kComboKeys>& combo_down() {
  static std::array<bool, kComboKeys> down{};
  return down;
}

// Each combination key's new press, every key read once a frame.
std::array<bool, kComboKeys> combo_presses() {
  std::array<bool, kComboKeys> pressed{};
  for (int k = 0; k < kComboKeys; ++k) {
    const bool down = key_down(kComboCodes[static_cast<std::size_t>(k)]);
    // Compare before storing: with the next line first, a press would never show.
    pressed[static_cast<std::size_t>(k)] = down && !combo_down()[static_cast<std::size_t>(k)];
    combo_down()[static_cast<std::size_t>(k)] = down;
  }
  return pressed;
}

double held(int key) { return key_down(key) ? 1 : 0; }

// A missing hook counts as off.
bool follow_on(const HostFeatureHooks& hooks) { return hooks.follow_camera_on && hooks.follow_camera_on(); }

void change_smoothing(const HostFeatureHooks& hooks, double step, std::ostream& log) {
  if (!hooks.follow_camera_smoothing) return;
  log << "[host] follow camera smoothing " << hooks.follow_camera_smoothing(step) << std::endl;
}

constexpr kelprun::u32 kDpad = kPspUp | kPspRight | kPspDown | kPspLeft;
// The eight directions from right counter-clockwise, in steps of 45 degrees.
constexpr std::array<kelprun::u32, 8> kSectors = {kPspRight,         kPspRight | kPspUp, kPspUp,
                                                  kPspUp | kPspLeft, kPspLeft,           kPspLeft | kPspDown,
                                                  kPspDown,          kPspDown | kPspRight};

double bit(kelprun::u32 buttons, kelprun::u32 mask) { return (buttons & mask) != 0 ? 1 : 0; }

// The direction (right, up) turned by the follow camera, as d-pad bits.
kelprun::u32 turned_dpad(const HostFeatureHooks& hooks, kelprun::u32 dpad) {
  // Opposite directions cancel out: left and right together give 0.
  const double x = bit(dpad, kPspRight) - bit(dpad, kPspLeft), y = bit(dpad, kPspUp) - bit(dpad, kPspDown);
  if (x == 0 && y == 0) return dpad;
  // Starts from the unturned direction, so a call that writes no result leaves it as it was.
  double turned_x = x, turned_y = y;
  hooks.camera_turn(x, y, turned_x, turned_y);
  // Rounds the angle to the nearest 45 degrees: straight up is pi/2, which gives sector 2, kPspUp.
  const long sector = std::lround(std::atan2(turned_y, turned_x) / (std::numbers::pi / 4));
  // atan2 also gives negative angles, and the double modulo brings them into 0 to 7: down-left is
  // sector -3, which becomes 5.
  return kSectors[static_cast<std::size_t>((sector % 8 + 8) % 8)];
}

}  // namespace

// Rewrites the whole file with the current flag; an empty path means there is no file to keep.
void write_dev_settings(std::ostream& log) {
  const std::filesystem::path& path = dev_file_path();
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    log << "[host] could not write " << path.string() << std::endl;
    return;
  }
  out << "freecam=" << (developer_input().free_camera ? 1 : 0) << "\n";
}

void switch_free_camera(std::ostream& log) {
  DeveloperInput& developer = developer_input();
  developer.free_camera = !developer.free_camera;
  ++developer.free_camera_switches;
  refresh_window_title();
  write_dev_settings(log);
}

void follow_camera_keys(std::ostream& log) {
  std::deque<kelprun::i32>& queue = menu_key_queue();
  // A scripted F4 counts like the real key. Other queued keys stay at the front, and this one is
  // popped so that it acts once.
  const bool scripted = !queue.empty() && queue.front() == vk::kF1 + 3;
  if (scripted) queue.pop_front();
  if (function_key_pressed(4) || scripted) switch_free_camera(log);
  const HostFeatureHooks& hooks = host_feature_hooks();
  const HostController& controller = host_controller();
  const bool m = key_down('M');
  // Read on each call, whether or not M is down. Otherwise a 5 held since before M would look
  // newly pressed once M joins it.
  const std::array<bool, kComboKeys> pressed = combo_presses();
  if ((m && pressed[kFive]) || controller.chord_pressed) {
    const bool on = !follow_on(hooks);
    if (hooks.set_follow_camera) hooks.set_follow_camera(on);
    log << "[host] follow camera " << (on ? "on" : "off") << ", smoothing "
        << (hooks.follow_smoothing ? hooks.follow_smoothing() : 0.0) << std::endl;
  }
  if (controller.r3_pressed && follow_on(hooks)) {
    if (hooks.follow_camera_realign) hooks.follow_camera_realign();
    log << "[host] follow camera realigned" << std::endl;
  }
  // 9 lowers the smoothing and 0 raises it, by one step per press.
  if (m && pressed[kNine]) change_smoothing(hooks, -kSmoothingStep, log);
  if (m && pressed[kZero]) change_smoothing(hooks, kSmoothingStep, log);
}

void free_camera_keys() {
  const double scale = key_down(vk::kShift) ? kShiftFactor : 1;
  // Each axis is the difference of two keys, so holding both gives no movement.
  const double right = (held('H') - held('F')) * scale;
  const double up = (held('Y') - held('R')) * scale;
  const double forward = (held('T') - held('G')) * scale;
  // Turning is scaled by Shift as well: 0.03 a frame becomes 0.12.
  const double yaw = (held(vk::kRight) - held(vk::kLeft)) * kTurnStep * scale;
  const double pitch = (held(vk::kUp) - held(vk::kDown)) * kTurnStep * scale;
  // Frames without movement end here, so the counter below counts those with some.
  if (right == 0 && up == 0 && forward == 0 && yaw == 0 && pitch == 0) return;
  ++developer_input().free_camera_moved_frames;
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (hooks.free_camera_move) hooks.free_camera_move(right, up, forward, yaw, pitch);
}

// Rewrites the keyboard's d-pad and stick in place so that "up" means away from the follow camera.
// Call it once per fresh reading: a second call would turn the same input again.
void camera_relative_input() {
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (!developer_input().follow_controls || !follow_on(hooks)) return;
  KeyboardInput& keys = keyboard_input();
  const kelprun::u32 raw = keys.key_buttons & kDpad;
  const bool stick_off = keys.key_stick_x != 128 || keys.key_stick_y != 128;
  // 128 is the stick's centre, and 255 becomes 1. The vertical byte grows downwards, so y is
  // negated here and again when it is written back.
  const double raw_x = (keys.key_stick_x - 128) / 127.0, raw_y = -(keys.key_stick_y - 128) / 127.0;
  double x = raw_x, y = raw_y, probe_x = 0, probe_y = 0;
  // The trial turn asks whether the camera can turn a direction now; its output is dropped. While
  // training is paused, input stays as pressed.
  const bool turning = !host_state().training.paused && hooks.camera_turn && hooks.camera_turn(0, 1, probe_x, probe_y);
  kelprun::u32 turned = raw;
  if (turning) {
    turned = turned_dpad(hooks, raw);
    // Replaces the d-pad bits alone; the other buttons pass through.
    keys.key_buttons = (keys.key_buttons & ~kDpad) | turned;
    if (stick_off) {
      hooks.camera_turn(raw_x, raw_y, x, y);
      keys.key_stick_x = stick_byte(x);
      keys.key_stick_y = stick_byte(-y);
    }
  }
  // Idle input is not noted. Input that was not turned is, with equal raw and turned values.
  if (raw == 0 && !stick_off) return;
  note_relative_input(static_cast<kelprun::u16>(raw), static_cast<kelprun::u16>(turned),
                      {static_cast<float>(raw_x), static_cast<float>(raw_y), static_cast<float>(x),
                       static_cast<float>(y)});
}

}  // namespace talvok
