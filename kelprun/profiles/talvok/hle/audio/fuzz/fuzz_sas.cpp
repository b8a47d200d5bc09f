// Fuzzed SAS calls over fuzzed VAG bytes in guest memory: the input's first part is VAG data
// placed at the VAG address (and at the very end of guest RAM), the rest a list of calls.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/system/system.h"

namespace {

using kelprun::u32;

constexpr u32 kCore = 0x08A00000;
constexpr u32 kVag = 0x08A10000;
constexpr u32 kOutput = 0x08A40000;
constexpr u32 kRamEnd = 0x0A000000;

constexpr u32 kSasNids[] = {0x42778A9F, 0xE175EF66, 0x68A46B95, 0x2C8E6AB3, 0x787D04D5,
                            0x99944089, 0xB7660A23, 0x440CA7D8, 0xAD84D37F, 0xCBCD4F79,
                            0x76F01ACA, 0xA0CF2FA4, 0x74AE582A, 0x07F58C24, 0x33D4AB37,
                            0x267A6DD2, 0xD5A229C9, 0xF983B186, 0xA3589D81, 0x50A14DFC};

struct Reader {
  std::span<const std::uint8_t> bytes;
  std::uint8_t byte() {
    if (bytes.empty()) return 0;
    const std::uint8_t value = bytes[0];
    bytes = bytes.subspan(1);
    return value;
  }
  u32 word() {
    u32 value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<u32>(byte()) << (8 * i);
    return value;
  }
  // Mostly values the calls accept, sometimes anything.
  u32 argument(u32 slot) {
    switch (byte() % 8) {
      case 0: return word();
      case 1: return byte() % 34;  // voice numbers around the limit
      case 2: return kVag + 16 * (byte() % 8);
      case 3: return kRamEnd - 16 * (byte() % 4 + 1);  // data that runs off the end
      case 4: return kOutput;
      case 5: return static_cast<u32>(byte()) << 6;  // grains, pitches, sizes
      case 6: return slot == 4 ? 44100 : 4096;
      default: return static_cast<u32>(static_cast<std::int8_t>(byte())) * 64;
    }
  }
};

kelprun::Runtime& runtime() {
  static kelprun::Runtime instance(0x2000000);
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelprun::Runtime& rt = runtime();
  rt.clear_stop();
  test_support::boot_test_kernel(rt);
  talvok::install_system(rt);
  talvok::install_audio(rt);

  Reader in{std::span<const std::uint8_t>(data, size)};
  const std::size_t vag_bytes = std::min<std::size_t>(in.byte() * 16u, in.bytes.size());
  rt.memory.zero(kVag, 0x1000);
  rt.memory.copy_in(kVag, in.bytes.first(vag_bytes));
  rt.memory.zero(kRamEnd - 64, 64);
  rt.memory.copy_in(kRamEnd - 64, in.bytes.first(std::min<std::size_t>(vag_bytes, 64)));
  in.bytes = in.bytes.subspan(vag_bytes);

  for (int calls = 0; calls < 64 && !in.bytes.empty() && !rt.stopped(); ++calls) {
    const u32 nid = kSasNids[in.byte() % std::size(kSasNids)];
    const u32 a1 = in.argument(1), a2 = in.argument(2), a3 = in.argument(3), t0 = in.argument(4),
              t1 = in.argument(5);
    test_support::call_handler(rt, "sceSasCore", nid, {kCore, a1, a2, a3, t0, t1});
  }
  const talvok::SasState& sas = talvok::audio_state().sas;
  if (sas.grain > talvok::kSasMaxGrain || sas.peak_mixed_sample > 32768) std::abort();
  return 0;
}
