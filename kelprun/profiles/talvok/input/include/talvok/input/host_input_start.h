#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The input steps of the host's start-up and shutdown, for the host window to call.
namespace talvok {

struct HostInputEnvironment {
  std::optional<std::string> controller;   // TALVOK_CONTROLLER
  std::optional<std::string> pad_script;   // TALVOK_PAD_SCRIPT
  std::optional<std::string> menu_script;  // TALVOK_MENU_SCRIPT
  std::optional<std::string> key_script;   // TALVOK_KEY_SCRIPT
  std::optional<std::string> keyboard;     // TALVOK_KEYBOARD
  std::optional<std::string> developer;    // TALVOK_DEV
  std::optional<std::string> post_match;   // TALVOK_DEV_POST_MATCH
  std::optional<std::string> follow_controls;  // TALVOK_FOLLOW_CONTROLS
};
HostInputEnvironment host_input_environment();

// Before the window: a fresh host input, the host controller from TALVOK_CONTROLLER, the
// pad script, the menu script with an empty menu-key queue and the post-match choices.
void init_host_input(const HostInputEnvironment& environment);

// Once the window exists: the controller library (through `start_pads`) unless the host
// controller is off or scripted, the key script, the keyboard switch, and in developer mode
// the developer settings file and the follow camera's control switch.
void init_host_input_window(const HostInputEnvironment& environment,
                            const std::function<void()>& start_pads,
                            const std::filesystem::path& developer_file);

// One frame of the host's input, in the order of the host's present.
void host_input_frame();

// Later in the frame: the menu script's due keys into the menu-key queue, then F1 taken
// (from the queue's head when it is there, else as a key press). True when F1 was pressed.
bool host_menu_keys_frame();

// The host controller's line of the exit report: "  controller: ..." with a window, else
// "Host controller: ..." and only when it has counted anything (else empty).
std::string host_controller_report(bool window);

}  // namespace talvok
