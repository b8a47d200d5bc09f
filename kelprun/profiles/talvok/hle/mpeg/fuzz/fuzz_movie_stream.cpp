// Fuzzed bytes as the movie file through the MPEG calls, with a read callback serving them:
// puts, both streams' units, both decoders and a colour strip. No crash, every unit inside
// its buffer, the ring's free count within the ring, every call bounded.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "movie_guest_driver.h"

using namespace movie_guest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 96 * kMpegPacketBytes) return 0;
  kelprun::Runtime& rt = booted();
  if (!open(rt, {data, size})) return 0;
  const u32 avc = call(rt, 0x42560F23, {kHandle, kMpegStreamAvc, 0});
  const u32 atrac = call(rt, 0x42560F23, {kHandle, kMpegStreamAtrac, 0});
  call(rt, 0x167AFD9E, {kHandle, call(rt, 0xA780CF7E, {kHandle}), kAvcUnit});
  call(rt, 0x167AFD9E, {kHandle, kAtracEs, kAtracUnit});
  call(rt, 0x67179B1B, {kHandle, 1, 480, 272, kPicture});
  bool first_sound = true;
  for (int round = 0; round < 8; ++round) {
    const kelprun::i32 put_packets = put(rt, 32);
    const u32 free_packets = call(rt, 0xB5F6DC87, {kRing});
    if (free_packets > kRingPackets) std::abort();
    for (int n = 0; n < 16 && call(rt, 0xFE246728, {kHandle, avc, kAvcUnit, kOuts}) == 0; ++n) {
      call(rt, 0xF0EB1125, {kHandle, kAvcUnit, kPicture, kOuts});
      call(rt, 0x31BD0272, {kHandle, kPicture, kStrip, 384, 96});
    }
    for (int n = 0; n < 16 && call(rt, 0xE1CE83A7, {kHandle, atrac, kAtracUnit, kOuts}) == 0; ++n) {
      if (rt.memory.load32(kAtracUnit + offsetof(MpegAccessUnit, es_size)) > kMpegAtracEsBytes) std::abort();
      call(rt, 0x800C44DF, {kHandle, kAtracUnit, kAtracOut, first_sound ? 1u : 0u});
      first_sound = false;
    }
    if (put_packets <= 0) break;
  }
  for (int n = 0; n < 8 && call(rt, 0xF2930C9C, {kHandle, kPicture, kOuts}) == 0 && rt.memory.load32(kOuts) == 1; ++n) {
  }
  call(rt, 0x4571CC64, {kHandle});
  if (call(rt, 0xB5F6DC87, {kRing}) != kRingPackets) std::abort();  // a flush frees the ring
  call(rt, 0x606A4649, {kHandle});
  call(rt, 0x874624D6, {});
  test_support::end_test_kernel();
  return 0;
}
