// A fuzzed 72-byte info record and buffer, then every engine operation over it with a decoder
// that names its frames: divisions, offsets and copies must hold whatever the record says.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "atrac_fuzz_runtime.h"
#include "talvok/atrac/atrac_engine.h"

namespace {

using kelprun::u32;

constexpr u32 kContext = kFuzzContext;
constexpr u32 kBuffer = 0x08B00000;

// The first byte of a frame fills the whole plane, so the output shows which frame was decoded:
// 0x40 gives 0.25 in all 2048 samples. An empty frame, or one starting with 0xFF, fails, which
// lets the input reach the error paths of the engine too.
class CountingDecoder : public talvok::Decoder {
 public:
  int decode(std::span<const std::uint8_t> frame) override {
    if (frame.empty() || frame[0] == 0xFF) return -1;
    for (float& v : plane_) v = static_cast<float>(frame[0]) / 256.0f;
    return 2048;
  }
  const float* plane(int) const override { return plane_; }
  kelprun::i32 channels() const override { return 2; }

 private:
  float plane_[2048] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // 72 bytes of record and 8 control bytes come first. An input of exactly 80 bytes still runs,
  // with nothing copied to the buffer.
  if (size < 72 + 8) return 0;
  kelprun::Runtime& rt = booted_atrac_runtime(
      [](const talvok::DecoderParams&) { return std::make_unique<CountingDecoder>(); });

  talvok::AtracContextInfo info;
  std::memcpy(&info, data, sizeof info);
  // The buffers lie in guest memory or anywhere the record says.
  if (data[72] & 1) info.buffer = kBuffer;
  // This lies 64 KiB into the up to 128 KiB copied below, so a long input fills the second buffer
  // as well.
  if (data[72] & 2) info.second_buffer = kBuffer + 0x10000;
  const std::size_t rest = std::min<std::size_t>(size - 80, 0x20000);
  rt.memory.copy_in(kBuffer, std::span<const std::uint8_t>(data + 80, rest));
  talvok::AtracState& state = talvok::atrac_state();
  // The id is marked by hand instead of going through the set-up, which would replace the fuzzed
  // record with one of its own.
  state.ids[0].in_use = true;
  state.ids[0].context = kContext;
  talvok::AtracContextInfo record = info;
  record.codec = (data[73] & 1) ? talvok::kCodecAtrac3 : talvok::kCodecAtrac3plus;
  talvok::write_context_info(rt.memory, kContext, record);
  talvok::create_decoder(0, record, 0);

  // Little-endian and signed: the bytes FE FF FF FF give -2, so negative samples are tried as
  // well.
  const kelprun::i64 sample = static_cast<kelprun::i32>(data[74] | data[75] << 8 | data[76] << 16 | data[77] << 24);
  talvok::atrac_remain_frames(record);
  talvok::atrac_loop_remain_frames(record);
  u32 at = 0, bytes = 0, offset = 0;
  talvok::atrac_stream_info(record, at, bytes, offset);
  talvok::atrac_reset_info(record, sample);
  talvok::atrac_frame_offset(record, sample);
  talvok::atrac_next_frame_samples(record);
  talvok::atrac_stream_start(rt.memory, record);
  // The reset gets a copy, so the decode steps below start from the fuzzed positions and not from
  // those the reset leaves.
  talvok::AtracContextInfo reset = record;
  talvok::atrac_reset(rt.memory, kContext, reset, sample, data[78], data[79]);
  for (int step = 0; step < 16; ++step) {
    kelprun::i32 samples = 0;
    u32 finish = 0;
    if (talvok::atrac_decode_step(rt, 0, record, data[78] & 1 ? 0 : kBuffer + 0x30000, samples, finish) != 0) break;
  }
  // Error codes are ordinary results here; a stopped runtime is the failure, and the abort makes
  // the fuzzer report it.
  if (rt.stopped()) std::abort();
  return 0;
}
