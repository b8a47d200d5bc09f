#pragma once
#include <optional>
#include <string>

#include "kelprun/runtime.h"

namespace talvok {

// A zero-terminated guest string of at most `limit` bytes (terminator included). A string
// without a terminator there, or one that runs out of guest memory, stops the run with the
// accessor's text instead of ending the program.
inline std::optional<std::string> read_guest_text(kelprun::Runtime& runtime, kelprun::u32 address,
                                                  kelprun::u32 limit) {
  try {
    return runtime.memory.read_string(address, limit);
  } catch (const kelprun::Error& error) {
    runtime.record_error(error.what());
    return std::nullopt;
  }
}

}  // namespace talvok
