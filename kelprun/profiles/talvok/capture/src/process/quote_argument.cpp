/*
 * Joins arguments into one line of text: the two arguments a and b c give "a" "b c".
 */
#include "talvok/capture/process.h"

namespace talvok {

std::string quote_argument(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string quoted_command(const std::vector<std::string>& arguments) {
  std::string command;
  for (const std::string& argument : arguments) {
    if (!command.empty()) command += ' ';
    command += quote_argument(argument);
  }
  return command;
}

}  // namespace talvok
