#pragma once
#include <string>
#include <string_view>

#include "talvok/determinism/sixty_hz_sites.h"

namespace kelprun {
class PspExecutable;
class Runtime;
}

namespace talvok {

// What the program needs of the recompiled code it was built with.
struct GeneratedProgram {
  std::string_view expected_digest;            // SHA-256 of the executable the units came from
  void (*register_code)(kelprun::Runtime&);  // registers every unit and import stub
};

struct SettingsState;

// The game's labels by name, from the executable's symbols: the probe sites bind through them.
LabelAddress game_labels(const kelprun::PspExecutable& executable);

// Installs the host handlers of every guest service after the kernel has booted; the GPU layer
// loads the display settings into the program's settings record and keeps it for the run.
// The game's labels bind the 60 Hz probe sites (an empty lookup binds none).
void install_guest_services(kelprun::Runtime& runtime, SettingsState& settings, const LabelAddress& game_labels);

// The whole program: start-up, the run and the shutdown report. Returns the exit code.
int run_talvok_native(int argc, const char* const* argv, const GeneratedProgram& program);

}  // namespace talvok
