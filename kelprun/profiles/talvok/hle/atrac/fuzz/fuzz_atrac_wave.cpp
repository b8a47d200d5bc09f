// Both file checks and the set-up over fuzzed bytes placed at the very end of guest RAM, so
// every size and offset in them can run past memory.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "atrac_fuzz_runtime.h"
#include "talvok/atrac/atrac_engine.h"

namespace {

using kelprun::u32;

constexpr u32 kRamEnd = 0x0A000000;
constexpr u32 kContext = kFuzzContext;

// Decodes nothing, so the fuzzer stays on the file walks and the engine.
class SilentDecoder : public talvok::Decoder {
 public:
  explicit SilentDecoder(int channels) : channels_(channels) {}
  int decode(std::span<const std::uint8_t>) override { return 2048; }
  const float* plane(int) const override { return silence_; }
  kelprun::i32 channels() const override { return channels_; }

 private:
  int channels_;
  float silence_[2048] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0x10000) return 0;
  kelprun::Runtime& rt = booted_atrac_runtime(
      [](const talvok::DecoderParams& p) { return std::make_unique<SilentDecoder>(p.channels); });

  const u32 at = kRamEnd - static_cast<u32>(size);
  rt.memory.copy_in(at, std::span<const std::uint8_t>(data, size));
  talvok::AtracWaveSummary summary;
  talvok::parse_atrac_wave(rt.memory, at, static_cast<u32>(size) + 64, summary);
  talvok::AtracFileInfo file;
  talvok::atrac_analyse_file(rt.memory, at, static_cast<u32>(size), file);
  for (const u32 codec : {talvok::kCodecAtrac3plus, talvok::kCodecAtrac3}) {
    rt.memory.zero(kContext, 6 * 256);
    talvok::AtracState& state = talvok::atrac_state();
    state.ids[0] = talvok::AtracId{};
    state.ids[0].in_use = true;
    state.ids[0].context = kContext;
    rt.memory.store16(kContext + 128 + 26, codec);
    talvok::atrac_setup(rt, 0, at, static_cast<u32>(size) + 0x100, static_cast<u32>(size) + 0x100, 2);
  }
  if (rt.stopped()) std::abort();  // no file may stop the run
  return 0;
}
