// A controller kind and a report for the Sony and Switch decoders.
#include <cstddef>
#include <cstdint>

#include "talvok/pads/pad_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<talvok::PadKind>(data[0] % 7);
  talvok::PadState state;
  talvok::parse_sony(kind, data + 1, size - 1, state);
  talvok::SwitchCalibration calibration;
  talvok::parse_switch(data + 1, size - 1, kind, calibration, state);
  talvok::parse_switch(data + 1, size - 1, kind, calibration, state);  // learned centres
  return 0;
}
