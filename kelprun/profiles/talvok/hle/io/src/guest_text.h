#pragma once
#include <optional>
#include <string>

#include "kelprun/allegrex_context.h"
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

// The path argument of a file call in a0: nothing, with `refusal` in v0, for a null or
// unmapped pointer; nothing, with the run stopped, for an unreadable string.
inline std::optional<std::string> read_path_argument(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                                                     kelprun::u32 refusal, kelprun::u32 limit) {
  const kelprun::u32 address = ctx.a0();
  if (address == 0 || !runtime.memory.in_range(address, 1)) {
    ctx.v0() = refusal;
    return std::nullopt;
  }
  return read_guest_text(runtime, address, limit);
}

}  // namespace talvok
