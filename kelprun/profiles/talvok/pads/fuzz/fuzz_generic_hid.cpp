// A report descriptor and a report: the layout read from the one decodes the other.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "talvok/pads/hid_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte says how much of the rest is the descriptor.
  const std::size_t descriptor_size = std::min<std::size_t>(data[0] * 2u, size - 1);
  const talvok::HidReportLayout layout = talvok::parse_hid_descriptor(data + 1, descriptor_size);
  if (!layout.valid) return 0;
  talvok::PadState state;
  talvok::decode_generic_hid(layout, data + 1 + descriptor_size, size - 1 - descriptor_size, state);
  return 0;
}
