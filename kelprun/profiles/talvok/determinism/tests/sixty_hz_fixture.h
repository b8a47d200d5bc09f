#pragma once
#include <gtest/gtest.h>

#include <bit>

#include "determinism_state.h"
#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok_guest_addresses.h"

namespace talvok::test {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using C = kelprun::AllegrexContext;

inline u32 bits(float value) { return std::bit_cast<u32>(value); }
inline float as_float(u32 word) { return std::bit_cast<float>(word); }

// A runtime with guest memory, the kernel's clock and the GPU's frame counter, and the module's
// record fresh: the game's words are written as the game would leave them.
class SixtyHzTest : public ::testing::Test {
 protected:
  static constexpr u32 kFighter = 0x09000000;
  static constexpr u32 kSlotTable = TALVOK_GUEST_OBJECT_SLOT_TABLE;

  kelprun::Runtime rt{0x2000000};
  C ctx{};

  void SetUp() override {
    reset_determinism_state();
    reset_kernel();
    reset_gpu_state();
    reset_frame_hooks();
    reset_input_hooks();
    kelprun::reset_dispatch_state();
    kelprun::HookRegistry<SixtyHzReplayHooks>::reset();
  }
  void TearDown() override {
    reset_determinism_state();
    kelprun::reset_dispatch_state();
  }

  DeterminismState& state() { return determinism_state(); }
  void set_time_us(u64 us) { kernel().virtual_time_us = us; }
  void set_frame(u64 frame) { gpu_state().frame_number = frame; }
  void put_fighter(u32 slot, u32 object) {
    rt.memory.store32(kSlotTable + 8 * slot, 1);
    rt.memory.store32(kSlotTable + 8 * slot + 4, object);
  }
  void set_f32(u32 address, float value) { rt.memory.store32(address, bits(value)); }
  float f32(u32 address) { return as_float(rt.memory.load32(address)); }
  // The mode on from virtual time 0 with these sites.
  void sixty_hz_on(SixtyHzSites sites = {}) {
    state().sixty_hz = true;
    state().sites = std::move(sites);
    order_sixty_hz_sites(state().sites);
  }
};

}  // namespace talvok::test
