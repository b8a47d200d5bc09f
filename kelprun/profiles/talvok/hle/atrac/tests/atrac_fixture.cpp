/*
 * Gives the ATRAC tests a booted kernel, a decoder whose output names the frame it came from, and
 * helpers that act as the game. The helpers pass arguments and results through fixed places in
 * guest memory, and stream() plays a file by refilling the buffer before each decode.
 */
#include "atrac_fixture.h"

#include <cstring>

#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/audio/audio.h"
#include "talvok/system/system.h"

namespace talvok::test {

int IndexDecoder::decode(std::span<const u8> frame) {
  if (frame.size() < 4) return -1;
  u32 index;
  std::memcpy(&index, frame.data(), 4);
  if (index == 0xFFFFFFFF) return -1;
  const int samples = params_.codec == kCodecAtrac3plus ? 2048 : 1024;
  // The half keeps the number intact through the cut to 16 bits: frame 3 becomes 3.5 and then 3,
  // even with a rounding error in the float.
  const float value = (static_cast<float>(index) + 0.5f) / 32767.0f;
  for (int i = 0; i < samples; ++i) {
    planes_[0][i] = value;
    planes_[1][i] = -value;
  }
  return samples;
}

void AtracTest::SetUp() {
  test_support::boot_test_kernel(rt);
  install_system(rt);
  install_audio(rt);
  start_atrac_service(rt);
  set_decoder_factory([](const DecoderParams& params) { return std::make_unique<IndexDecoder>(params); });
  atrac_set_context_memory(rt, kContextMemory);
  reset_atrac_snapshots();
}

void AtracTest::TearDown() {
  // The factory is not part of rt and would outlive the test.
  set_decoder_factory({});
  reset_atrac_snapshots();
  test_support::end_test_kernel();
}

// The assertion macro needs a void function, so callers fetch the result with v0().
void AtracTest::call(u32 nid, std::initializer_list<u32> args) {
  ASSERT_TRUE(test_support::call_handler(rt, kAtrac, nid, args)) << std::hex << nid;
}

// A loaded of 0 stands for the whole file.
u32 AtracTest::set_data_and_get_id(const std::vector<u8>& file, u32 loaded) {
  rt.memory.copy_in(kFile, file);
  call(kSetDataAndGetID, {kFile, loaded == 0 ? static_cast<u32>(file.size()) : loaded});
  return v0();
}

Decoded AtracTest::decode(u32 id, u32 output) {
  rt.memory.zero(kOuts, 16);
  // Marks the output; if the mark is still there after the call, nothing was written and frame is
  // -1.
  if (output != 0) rt.memory.store32(output, 0xEEEEEEEE);
  call(kDecodeData, {id, output, kOuts, kOuts + 4, kOuts + 8});
  Decoded d;
  d.v0 = v0();
  d.samples = word(kOuts);
  d.finish = word(kOuts + 4);
  d.remain = static_cast<kelprun::i32>(word(kOuts + 8));
  const u32 first = output != 0 ? word(output) : 0xEEEEEEEE;
  d.frame = first == 0xEEEEEEEE ? -1 : static_cast<kelprun::i16>(first & 0xFFFF);
  return d;
}

AtracContextInfo AtracTest::info(u32 id) const {
  return read_context_info(rt.memory, kContextMemory + 256 * id);
}

std::vector<Decoded> AtracTest::stream(u32 id, const std::vector<u8>& file, u32 limit) {
  std::vector<Decoded> out;
  for (u32 n = 0; n < limit; ++n) {
    // The trailer has to be in place before the ring is refilled and decoded.
    if (info(id).state == kAtracStreamedLoopWithTrailer && info(id).second_buffer == 0) {
      call(kGetSecondBufferInfo, {id, kOuts + 16, kOuts + 20});
      const u32 offset = word(kOuts + 16), bytes = word(kOuts + 20);
      rt.memory.copy_in(kSecond, std::span<const u8>(file.data() + offset, bytes));
      call(kSetSecondBuffer, {id, kSecond, bytes});
    }
    call(kGetStreamDataInfo, {id, kOuts + 16, kOuts + 20, kOuts + 24});
    const u32 at = word(kOuts + 16), bytes = word(kOuts + 20), offset = word(kOuts + 24);
    if (bytes > 0 && offset < file.size()) {
      // The ring may have more room than the file has bytes left.
      const u32 take = std::min<u32>(bytes, static_cast<u32>(file.size()) - offset);
      rt.memory.copy_in(at, std::span<const u8>(file.data() + offset, take));
      call(kAddStreamData, {id, take});
    }
    const Decoded d = decode(id);
    // A failing decode is kept as the last entry.
    out.push_back(d);
    if (d.v0 != 0 || d.finish != 0) break;
  }
  return out;
}

}  // namespace talvok::test
