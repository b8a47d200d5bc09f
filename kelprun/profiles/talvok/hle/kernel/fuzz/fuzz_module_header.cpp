// Feeds arbitrary bytes to the module-header reader of the module manager.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/kernel/module_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto header = talvok::read_module_header(std::span<const std::uint8_t>(data, size));
  if (header && (header->name.size() > 28 || header->memory_size > 0x4FFFFFFFCull)) std::abort();
  return 0;
}
