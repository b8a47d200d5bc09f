#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

using kelprun::u64;
using kelprun::u8;

// What the module manager reads of a module file: the "~PSP" header behind an optional
// outer "~SCE" header. The rest of the file is never interpreted.
struct ModuleHeader {
  std::string name;  // cut at its first NUL
  bool kernel_mode = false;
  // Segment 0's size, then segments 1 to 3 each placed at its alignment; in 64 bits, so a
  // header whose sum passes 32 bits shows it instead of wrapping.
  u64 memory_size = 0;
};

// Nothing when what follows the outer header is 336 bytes or shorter or is no "~PSP".
std::optional<ModuleHeader> read_module_header(std::span<const u8> file);

// The module names whose calls the host serves itself (any case, whole name).
bool module_is_served(std::string_view name);

}  // namespace talvok
