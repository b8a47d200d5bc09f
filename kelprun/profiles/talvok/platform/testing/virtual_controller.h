#pragma once
#include <SDL2/SDL.h>

// A virtual game controller with every button and axis, held open to set its inputs; for
// tests and benchmarks of the controller layer. SDL's game controller subsystem must be up.
namespace talvok::testing {

class VirtualController {
 public:
  explicit VirtualController(const char* name = "virtual pad");
  ~VirtualController();
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  void press(SDL_GameControllerButton button, bool down = true);
  void axis(SDL_GameControllerAxis axis, Sint16 value);
  void detach();

 private:
  SDL_JoystickID id_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace talvok::testing
