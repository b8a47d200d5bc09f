#pragma once
// The booted guest of the ATRAC fuzzers: audio and ATRAC started, the context memory given, and
// the decoder the fuzzer chooses in place of libavcodec's.
#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/audio/audio.h"
#include "talvok/system/system.h"

inline constexpr kelprun::u32 kFuzzContext = 0x08A00000;

inline kelprun::Runtime& booted_atrac_runtime(talvok::DecoderFactory factory) {
  static kelprun::Runtime rt(0x2000000);
  rt.clear_stop();
  test_support::boot_test_kernel(rt);
  talvok::install_system(rt);
  talvok::install_audio(rt);
  talvok::start_atrac_service(rt);
  talvok::set_decoder_factory(std::move(factory));
  talvok::atrac_set_context_memory(rt, kFuzzContext);
  return rt;
}
