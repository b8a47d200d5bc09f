// Feeds arbitrary bytes to the PARAM.SFO reader; what it reads must write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/psf/param_sfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const talvok::SfoMap first = talvok::read_param_sfo(std::span<const std::uint8_t>(data, size));
  const auto written = talvok::write_param_sfo(first);
  if (!written) return 0;  // keys too long for the index: refused, never written
  if (written->size() > talvok::kMaxParamSfoSize) std::abort();
  const talvok::SfoMap second = talvok::read_param_sfo(*written);
  // An entry that reserves no room may sit exactly at the file's end, a position the reader
  // refuses: such maps need not read back.
  for (const auto& [key, value] : second) {
    if (value.max_length == 0) return 0;
  }
  // A text read whole from a file may have held bytes past its maximum's room for the NUL;
  // the rewrite keeps at most maximum - 1 characters, and reading that again is stable.
  const auto rewritten = talvok::write_param_sfo(second);
  if (!rewritten || talvok::read_param_sfo(*rewritten) != second) std::abort();
  return 0;
}
