/*
 * Offers up to four SDL game controllers as XInput pads, each keeping its slot until it detaches
 * or its device is claimed through taken_by_pads. A refresh updates SDL, rescans when a controller
 * was lost, the joystick count changed or a second has gone by, then reads the open controllers
 * into their slots' states. get_state refreshes on demand and copies one slot out, while present
 * reads only an atomic flag.
 */
#include "talvok/platform/sdl_controllers.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "talvok/platform/hidapi_devices.h"

namespace talvok {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u64 kScanMs = 1000;
constexpr u64 kRefreshMs = 1;

u64 now_ms() {
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
}

struct ButtonBit {
  SDL_GameControllerButton button;
  u16 bit;
};

constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
    {SDL_CONTROLLER_BUTTON_START, kStart},
    {SDL_CONTROLLER_BUTTON_BACK, kBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kL3},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kR3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kLB},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kRB},
    {SDL_CONTROLLER_BUTTON_A, kA},
    {SDL_CONTROLLER_BUTTON_B, kB},
    {SDL_CONTROLLER_BUTTON_X, kX},
    {SDL_CONTROLLER_BUTTON_Y, kY},
};

// SDL's stick axes grow downwards and XInput's upwards, so the sign is turned. Negating in int
// matters at the end of the range: -32768 becomes 32768, which does not fit 16 bits and is cut to
// 32767.
kelprun::i16 up_positive(Sint16 value) {
  return static_cast<kelprun::i16>(std::min(-static_cast<int>(value), 32767));
}

// Scales 0..32767 to 0..255, rounding down: 16384 gives 127 and 32767 gives 255. A negative value
// counts as released.
kelprun::u8 trigger(Sint16 value) {
  return static_cast<kelprun::u8>(std::clamp(static_cast<int>(value), 0, 32767) * 255 / 32767);
}

XInputGamepad read_gamepad(SDL_GameController* c) {
  XInputGamepad g;
  for (const ButtonBit& b : kButtons) {
    if (SDL_GameControllerGetButton(c, b.button)) g.buttons |= b.bit;
  }
  g.left_trigger = trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  g.right_trigger = trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  g.lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  g.ly = up_positive(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  g.rx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
  g.ry = up_positive(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  return g;
}

}  // namespace

struct SdlControllers::Impl {
  std::function<bool(const std::string&)> taken_by_pads;
  std::function<std::string(int)> hid_device_of;
  bool ready = false;
  SDL_GameController* controllers[4] = {};
  // A free slot has -1 here and a null controller; scan and close change the two together.
  SDL_JoystickID ids[4] = {-1, -1, -1, -1};
  std::string hid_devices[4];  // of the open controllers, empty when sysfs names none
  XInputState states[4];
  std::atomic<bool> present[4] = {};
  int last_count = -1;
  u64 next_scan = 0;
  u64 last_refresh = 0;
  bool refreshed = false;

  // SDL gives -1 for a device index that is no longer valid. That matches a free slot, so scan
  // passes over such a device.
  bool open_id(SDL_JoystickID id) const {
    for (SDL_JoystickID own : ids) {
      if (own == id) return true;
    }
    return false;
  }

  // A lookup given to the constructor replaces the one through the device node. An empty result
  // means the device is unknown, and taken() then never counts it as claimed.
  std::string hid_device_at(int device_index) const {
    if (hid_device_of) return hid_device_of(device_index);
    const char* node = SDL_JoystickPathForIndex(device_index);
    return node != nullptr ? hid_device_of_node(node) : std::string();
  }

  bool taken(const std::string& hid) const { return taken_by_pads && !hid.empty() && taken_by_pads(hid); }

  void close(int index) {
    SDL_GameControllerClose(controllers[index]);
    controllers[index] = nullptr;
    ids[index] = -1;
    hid_devices[index].clear();
    present[index].store(false);
  }

  // Closing comes before opening, so a slot freed here can be filled again in the same pass. A
  // controller claimed by the other pads since the last scan is let go here too.
  void scan() {
    for (int n = 0; n < 4; ++n) {
      if (controllers[n] == nullptr) continue;
      if (!SDL_GameControllerGetAttached(controllers[n]) || taken(hid_devices[n])) close(n);
    }
    const int count = SDL_NumJoysticks();
    last_count = count;
    for (int i = 0; i < count; ++i) {
      if (!SDL_IsGameController(i) || open_id(SDL_JoystickGetDeviceInstanceID(i))) continue;
      std::string hid = hid_device_at(i);
      if (taken(hid)) continue;
      // The lowest free slot is used, so the other controllers keep their numbers when one leaves
      // and another arrives.
      const auto free = std::find(std::begin(controllers), std::end(controllers), nullptr);
      if (free == std::end(controllers)) return;
      SDL_GameController* controller = SDL_GameControllerOpen(i);
      if (controller == nullptr) continue;
      const int n = static_cast<int>(free - std::begin(controllers));
      controllers[n] = controller;
      ids[n] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      hid_devices[n] = std::move(hid);
      // Input of the slot's former controller must not show through, so state and packet number
      // start afresh before present is set.
      states[n] = XInputState{};
      present[n].store(true);
    }
  }

  void refresh() {
    if (!ready) return;
    SDL_GameControllerUpdate();
    const u64 now = now_ms();
    last_refresh = now;
    refreshed = true;
    bool lost = false;
    for (int n = 0; n < 4; ++n) {
      if (controllers[n] != nullptr && !SDL_GameControllerGetAttached(controllers[n])) lost = true;
    }
    // next_scan starts at 0, so the first refresh scans at once. The timed scan also catches
    // changes that leave the count alone, such as a device that the other pads have let go.
    if (lost || now >= next_scan || SDL_NumJoysticks() != last_count) {
      scan();
      next_scan = now + kScanMs;
    }
    for (int n = 0; n < 4; ++n) {
      if (controllers[n] == nullptr) continue;
      const XInputGamepad pad = read_gamepad(controllers[n]);
      // The packet number moves only when the input differs, so a caller can compare numbers to
      // see whether anything changed. Several changes between two refreshes count as one.
      if (!(pad == states[n].gamepad)) {
        states[n].gamepad = pad;
        states[n].packet_number += 1;
      }
    }
  }
};

SdlControllers::SdlControllers(std::function<bool(const std::string&)> taken_by_pads,
                               std::function<std::string(int)> hid_device_of)
    : impl_(std::make_unique<Impl>()) {
  impl_->taken_by_pads = std::move(taken_by_pads);
  impl_->hid_device_of = std::move(hid_device_of);
  // Pads are read through the kernel's drivers, and also while the window lacks focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The HIDAPI hint has to be set before this, as SDL reads it when its joystick drivers start. On
  // failure ready stays false, refresh does nothing and get_state finds no controller.
  impl_->ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlControllers::~SdlControllers() {
  if (!impl_->ready) return;
  for (int n = 0; n < 4; ++n) {
    if (impl_->controllers[n] != nullptr) impl_->close(n);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllers::available() const { return impl_->ready; }

void SdlControllers::refresh() { impl_->refresh(); }

// Leaves out untouched unless it returns kPadSuccess.
u32 SdlControllers::get_state(u32 index, XInputState& out) {
  if (index > 3) return kPadNotConnected;
  // Calls within the same millisecond share one refresh, so asking for all four slots in a row
  // does not update SDL four times.
  if (!impl_->refreshed || now_ms() - impl_->last_refresh >= kRefreshMs) impl_->refresh();
  if (impl_->controllers[index] == nullptr) return kPadNotConnected;
  out = impl_->states[index];
  return kPadSuccess;
}

bool SdlControllers::present(u32 index) const { return index < 4 && impl_->present[index].load(); }

}  // namespace talvok
