#pragma once
// A booted kernel with the audio service for the sound benchmarks, and a looping VAG tone.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/system/system.h"

struct BootedAudio {
  kelprun::Runtime rt{0x2000000};
  BootedAudio() {
    test_support::boot_test_kernel(rt);
    talvok::install_system(rt);
    talvok::install_audio(rt);
  }
  ~BootedAudio() {
    talvok::reset_audio_hooks();
    test_support::end_test_kernel();
  }
  void sas(kelprun::u32 nid, std::initializer_list<kelprun::u32> args) {
    test_support::call_handler(rt, "sceSasCore", nid, args);
  }
};

// 64 blocks of a sine tone that loop from the first block.
inline std::vector<kelprun::u8> looping_vag() {
  std::vector<kelprun::i16> tone;
  for (kelprun::u32 i = 0; i < 28 * 64; ++i) tone.push_back(static_cast<kelprun::i16>(9000 * std::sin(i * 0.021)));
  std::vector<kelprun::u8> flags(64, 0);
  flags[0] = 6;
  flags[63] = 3;
  return test_support::encode_vag(tone, flags);
}
