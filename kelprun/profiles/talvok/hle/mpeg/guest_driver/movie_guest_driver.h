#pragma once
// A booted guest with the MPEG calls, for the movie fuzzers and the benchmark: a movie context
// over a file held by the host, whose read callback serves the file's bytes the way the movie
// player reads the disc.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kelprun/runtime.h"
#include "shared/mpeg_records.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/mpeg/mpeg.h"

namespace movie_guest {

using kelprun::u32;

inline constexpr u32 kRing = 0x08F00000, kMemory = 0x08F01000, kHandle = 0x08F02000, kAvcUnit = 0x08F02100,
                     kAtracUnit = 0x08F02200, kAtracEs = 0x08F03000, kAtracOut = 0x08F04000, kMode = 0x08F06000,
                     kOuts = 0x08F06100, kHeader = 0x08F07000, kRingData = 0x09000000, kPicture = 0x09600000,
                     kStrip = 0x09700000, kCallback = 0x08806100;
inline constexpr u32 kRingPackets = 64;
inline constexpr u32 kMostRingPackets = 2560;

struct Served {
  std::span<const std::uint8_t> file;
  std::size_t at = 0;
};

inline Served& served() {
  static Served s;
  return s;
}

inline bool read_callback(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
  Served& s = served();
  const std::size_t wanted = static_cast<std::size_t>(ctx.a1()) * kMpegPacketBytes;
  const std::size_t bytes = std::min(wanted, s.file.size() - std::min(s.at, s.file.size()));
  if (!runtime.memory.in_range(ctx.a0(), wanted)) std::abort();  // the put asked past its ring
  runtime.memory.copy_in(ctx.a0(), s.file.subspan(std::min(s.at, s.file.size()), bytes));
  s.at += bytes;
  ctx.v0() = bytes % kMpegPacketBytes == 0 ? static_cast<u32>(bytes / kMpegPacketBytes) : 0xFFFFFFFFu;
  ctx.pc() = ctx.ra();
  return true;
}

inline kelprun::Runtime& booted() {
  static kelprun::Runtime rt(0x2000000);
  rt.clear_stop();
  test_support::boot_test_kernel(rt);
  talvok::install_mpeg(rt);
  rt.register_function(kCallback, read_callback, "read_callback");
  return rt;
}

inline u32 call(kelprun::Runtime& rt, u32 nid, std::initializer_list<u32> args) {
  test_support::call_handler(rt, "sceMpeg", nid, args);
  return rt.context.v0();
}

// The put with its callback run; the number of guest calls it made is bounded by the ring.
inline kelprun::i32 put(kelprun::Runtime& rt, u32 packets) {
  rt.context.ra() = 0x08804444;
  rt.context.sp() = 0x09F00000;
  call(rt, 0xB240A59E, {kRing, packets, 0});
  for (int calls = 0; rt.context.pc() == kCallback; ++calls) {
    if (calls >= 2) std::abort();  // one call per contiguous run: two at most
    read_callback(rt, rt.context);
    talvok::return_from_guest_call(rt, rt.context);
  }
  return static_cast<kelprun::i32>(rt.context.v0());
}

// Init, ring, create and the header queries over the file; false when the header is refused.
inline bool open(kelprun::Runtime& rt, std::span<const std::uint8_t> file, u32 packets = kRingPackets) {
  served() = Served{file, 0};
  call(rt, 0x682A619B, {});
  call(rt, 0x37295ED8, {kRing, packets, kRingData, packets * kMpegPacketBytes, kCallback, 0});
  if (call(rt, 0xD8C5F121, {kHandle, kMemory, kMpegMemoryBytes, kRing, 512, 0}) != 0) std::abort();
  rt.memory.zero(kHeader, kMpegHeaderBytes);
  rt.memory.copy_in(kHeader, file.first(std::min<std::size_t>(file.size(), kMpegHeaderBytes)));
  if (call(rt, 0x21FF80E4, {kHandle, kHeader, kOuts}) != 0) return false;
  served().at = rt.memory.load32(kOuts);
  return true;
}

}  // namespace movie_guest
