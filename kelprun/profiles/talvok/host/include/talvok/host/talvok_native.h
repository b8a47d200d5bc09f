#pragma once
#include <string>
#include <string_view>

namespace kelprun {
class Runtime;
}

namespace talvok {

// What the program needs of the recompiled code it was built with.
struct GeneratedProgram {
  std::string_view expected_digest;            // SHA-256 of the executable the units came from
  void (*register_code)(kelprun::Runtime&);  // registers every unit and import stub
};

// Installs the host handlers of every guest service after the kernel has booted.
void install_guest_services(kelprun::Runtime& runtime);

// The whole program: start-up, the run and the shutdown report. Returns the exit code.
int run_talvok_native(int argc, const char* const* argv, const GeneratedProgram& program);

}  // namespace talvok
