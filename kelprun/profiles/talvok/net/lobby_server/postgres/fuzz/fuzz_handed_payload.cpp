// Bytes as a payload another server handed over: either refused, or read into a datagram
// whose payload, written again, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "handed_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::OutDatagram datagram;
  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  if (!talvok::read_handed_payload(payload, datagram)) return 0;
  talvok::OutDatagram again;
  if (!talvok::read_handed_payload(talvok::handed_payload(datagram), again)) std::abort();
  if (!(again.to == datagram.to) || again.bytes != datagram.bytes || datagram.to.port == 0) std::abort();
  return 0;
}
