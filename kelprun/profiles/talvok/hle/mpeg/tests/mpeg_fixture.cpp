/*
 * Boots a test kernel with the MPEG library installed and plays the part of the guest program for
 * the tests. A movie held in host memory is served by a read callback, which shares the file, the
 * read position and a log of its calls with the tests through function statics. open makes the
 * set-up calls in the order the library needs and places the read position at the start of the
 * stream; put and put_all then move packets into the ring. Helpers make test pictures and read
 * time stamps back from unit records.
 */
#include "mpeg_fixture.h"

#include <algorithm>

#include "kelprun/dispatch.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/mpeg/mpeg.h"

namespace talvok::test {

namespace {

bool read_callback(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
  callback_calls().push_back({ctx.a0(), ctx.a1(), ctx.a2()});
  const std::vector<u8>& file = served_file();
  const std::size_t wanted = static_cast<std::size_t>(ctx.a1()) * kMpegPacketBytes;
  // The inner min keeps the subtraction from wrapping if the position lies past the end. At the
  // end of the file 0 bytes are copied and 0 packets reported.
  const std::size_t bytes = std::min(wanted, file.size() - std::min(served_at(), file.size()));
  runtime.memory.copy_in(ctx.a0(), {file.data() + served_at(), bytes});
  served_at() += bytes;
  // Answers with the number of packets, or with -1 when the copy ended inside a packet, as it does
  // for a file that was cut short.
  ctx.v0() = bytes % kMpegPacketBytes == 0 ? static_cast<u32>(bytes / kMpegPacketBytes) : 0xFFFFFFFFu;
  // Control goes back to the return address, as it would after a guest function.
  ctx.pc() = ctx.ra();
  return true;
}

}  // namespace

std::vector<u8>& served_file() {
  static std::vector<u8> file;
  return file;
}

std::size_t& served_at() {
  static std::size_t at = 0;
  return at;
}

std::vector<CallbackCall>& callback_calls() {
  static std::vector<CallbackCall> calls;
  return calls;
}

void MpegTest::SetUp() {
  test_support::boot_test_kernel(rt);
  install_mpeg(rt);
  rt.register_function(kReadCallback, read_callback, "read_callback");
  // The statics live as long as the process, so leftovers of an earlier test are cleared here.
  served_file().clear();
  served_at() = 0;
  callback_calls().clear();
}

void MpegTest::TearDown() { test_support::end_test_kernel(); }

u32 MpegTest::call(u32 nid, std::initializer_list<u32> args) {
  EXPECT_TRUE(test_support::call_handler(rt, "sceMpeg", nid, args)) << std::hex << nid;
  return rt.context.v0();
}

// Serves argument lists that exist as data, such as a table of cases. The values go straight into
// the registers from a0 upwards, and the call is then made with an empty list so that they stand
// as they are.
u32 MpegTest::call(u32 nid, const std::vector<u32>& args) {
  for (std::size_t n = 0; n < args.size(); ++n) {
    rt.context.gpr(kelprun::AllegrexContext::kA0 + static_cast<int>(n)) = args[n];
  }
  return call(nid, {});
}

u32 MpegTest::put(u32 packets) {
  rt.context.ra() = 0x08804444;
  rt.context.sp() = 0x09F00000;
  call(kRingPut, {kRing, packets, 0});
  // When the library wants data it leaves pc at the callback instead of finishing. The callback is
  // run by hand and the put resumed, which may ask again when the free run wraps round the ring.
  // The result is in v0 once pc points elsewhere.
  while (rt.context.pc() == kReadCallback) {
    read_callback(rt, rt.context);
    return_from_guest_call(rt, rt.context);
  }
  return rt.context.v0();
}

void MpegTest::open(const std::vector<u8>& file, u32 packets) {
  served_file() = file;
  ASSERT_EQ(call(kInit, {}), 0u);
  ASSERT_EQ(call(kRingMemSize, {packets}), packets * kMpegPacketBytes);
  ASSERT_EQ(call(kMemSize, {0}), static_cast<u32>(kMpegMemoryBytes));
  // The ring has to be constructed before the create call, which checks its magic.
  ASSERT_EQ(call(kRingConstruct, {kRing, packets, kRingData, packets * kMpegPacketBytes, kReadCallback, kCallbackArg}),
            0u);
  ASSERT_EQ(call(kCreate, {kHandle, kMpegMemory, kMpegMemoryBytes, kRing, 512, 0}), 0u);
  rt.memory.store32(kModeRecord, 0xFFFFFFFFu);
  rt.memory.store32(kModeRecord + 4, 3);
  ASSERT_EQ(call(kDecodeMode, {kHandle, kModeRecord}), 0u);
  rt.memory.copy_in(kHeader, {file.data(), std::min<std::size_t>(file.size(), kMpegHeaderBytes)});
  ASSERT_EQ(call(kStreamOffset, {kHandle, kHeader, kOuts}), 0u);
  ASSERT_EQ(call(kStreamSize, {kHeader, kOuts + 4}), 0u);
  // kOuts holds the stream offset just queried, so the first packet served is the one after the
  // header.
  served_at() = rt.memory.load32(kOuts);
  avc_stream = call(kRegistStream, {kHandle, 0, 0});
  atrac_stream = call(kRegistStream, {kHandle, 1, 0});
  ASSERT_NE(avc_stream, 0u);
  ASSERT_NE(atrac_stream, 0u);
  const u32 avc_es = call(kMallocAvcEs, {kHandle});
  ASSERT_NE(avc_es, 0u);
  ASSERT_EQ(call(kInitAu, {kHandle, avc_es, kAvcUnit}), 0u);
  ASSERT_EQ(call(kInitAu, {kHandle, kAtracEs, kAtracUnit}), 0u);
}

void MpegTest::put_all() {
  // Puts at most 32 packets a round. The limit on rounds ends the loop if the read position stops
  // moving.
  for (int round = 0; round < 10000 && served_at() < served_file().size(); ++round) {
    const u32 free_packets = call(kRingFree, {kRing});
    ASSERT_GT(free_packets, 0u) << "the ring is full before the stream is read";
    ASSERT_LT(static_cast<kelprun::i32>(put(std::min<u32>(free_packets, 32))), 0x40000000);
  }
}

i64 MpegTest::stamp_of(u32 unit) const {
  // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // Two words of all ones read as -1.
  return static_cast<i64>(static_cast<uint64_t>(rt.memory.load32(unit + offsetof(MpegAccessUnit, pts_high))) << 32 |
                          rt.memory.load32(unit + offsetof(MpegAccessUnit, pts_low)));
}

MoviePicture band_picture(int seed) {
  constexpr int kWidth = 480, kHeight = 272;
  MoviePicture p;
  p.y.resize(kWidth * kHeight);
  p.cb.resize(kWidth * kHeight / 4);
  p.cr.resize(kWidth * kHeight / 4);
  for (int line = 0; line < kHeight; ++line) {
    for (int x = 0; x < kWidth; ++x) {
      // Four bands of 120 columns: flat, a ramp across, a ramp down, and flat. The ramps run from
      // 16 to 235, for example 16 + 119 * 219 / 119 at column 239. The flat bands depend on the
      // seed, so pictures 0 to 3 differ.
      const int band = x / 120;
      int value = 40 + 30 * seed;
      if (band == 1) value = 16 + (x - 120) * 219 / 119;
      if (band == 2) value = 16 + line * 219 / 271;
      if (band == 3) value = 200 - 10 * seed;
      p.y[static_cast<std::size_t>(line) * kWidth + x] = static_cast<u8>(value);
    }
  }
  for (int line = 0; line < kHeight / 2; ++line) {
    for (int x = 0; x < kWidth / 2; ++x) {
      const std::size_t at = static_cast<std::size_t>(line) * (kWidth / 2) + x;
      // Chroma columns are half as wide, so 120 here is luma column 240, a band edge, while the cr
      // edge at 60 is luma column 120.
      p.cb[at] = static_cast<u8>(x < 120 ? 90 + 20 * seed : 160);
      p.cr[at] = static_cast<u8>(x < 60 ? 200 : 110 - 5 * seed);
    }
  }
  return p;
}

}  // namespace talvok::test
