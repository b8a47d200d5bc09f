#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvok {

// True for an argument of at least 5 bytes that ends in ".iso" or ".ISO" (not mixed case).
bool is_iso_argument(std::string_view argument);

struct CommandLine {
  std::vector<std::string> args;  // the program name, then the positional arguments that remain
  std::string iso;                // from "--iso <image>" or a lone image argument
  bool setup_forced = false;      // "--setup-iso"
  bool alone = false;             // no argument, or a single image argument
  bool usage_error = false;       // more than the executable and the image remain
};

// Takes the host's own options out of the arguments, keeping the rest in order.
CommandLine parse_command_line(int argc, const char* const* argv);

// Printed on the error stream with exit code 2.
extern const char* const kUsageText;

}  // namespace talvok
