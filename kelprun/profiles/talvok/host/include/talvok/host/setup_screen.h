#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "talvok/disc/disc_check.h"
#include "talvok/host/eboot_check.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

class PaceClock;

// What the start-up hands the disc setup screen.
struct SetupCallbacks {
  std::function<DiscCheck()> check_disc;                             // the current image's check
  std::function<EbootState(std::string& message)> check_eboot;      // may throw kelprun::Error
  std::function<std::string(const std::filesystem::path&)> remember_image;  // the line to show
  bool fullscreen = false;                                         // open in full screen
  std::filesystem::path program_folder;                            // the chooser's last start folder
};

// The disc setup screen in the host window, before the game is loaded: the disc image's and
// the executable's states, Browse for ISO... (the chooser, or TALVOK_DEV_SETUP_PICK), Launch
// Game and Exit by keys, pads or the mouse. True when the game is to start; false on Exit, a
// closed window, or no window at all.
bool run_setup_screen(kelprun::Runtime& runtime, const SetupCallbacks& callbacks, PaceClock& clock, std::ostream& log);
bool run_setup_screen(kelprun::Runtime& runtime, const SetupCallbacks& callbacks);

// The chooser of the disc image drawn in the window, opened on the first folder there of
// `start_folder`, $HOME and `program_folder`: the chosen file, or empty when the user cancelled
// or closed the window.
std::filesystem::path choose_disc_image(const std::filesystem::path& start_folder,
                                        const std::filesystem::path& program_folder, PaceClock& clock);

}  // namespace talvok
