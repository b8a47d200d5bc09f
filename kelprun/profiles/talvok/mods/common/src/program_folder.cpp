/*
 * Finds the running program's folder through the /proc/self/exe link, else the current directory;
 * empty when that fails too.
 */
#include "talvok/mods/program_folder.h"

#include <system_error>

namespace talvok {

std::filesystem::path program_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && self.has_parent_path()) return self.parent_path();
  std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return {};
  return current;
}

}  // namespace talvok
