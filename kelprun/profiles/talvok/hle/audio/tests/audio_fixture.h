#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::test {

using kelprun::i16;
using kelprun::u32;
using kelprun::u64;

inline constexpr const char* kAudio = "sceAudio";

// One block the mixer handed to the sound sink, with the virtual time it came at.
struct SinkBlock {
  u64 time = 0;
  std::vector<i16> samples;  // 64 interleaved stereo samples
};

// A booted kernel with the system and audio calls installed and the sound sink recording.
// Handlers are called on the live context, that is as the running thread.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void call(const char* module, u32 nid, std::initializer_list<u32> args = {});
  // The same with the arguments of a table row.
  void call_with(u32 nid, const std::vector<u32>& args, const char* module = kAudio);
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  // A second thread, ready and less urgent than user_main; its uid.
  i32 spawn_thread(const char* name);
  // The running thread waits `microseconds` of virtual time; the mixer's ticks run meanwhile.
  void run_for(u64 microseconds);
  // Writes interleaved 16-bit samples at `address`.
  void write_samples(u32 address, const std::vector<i16>& samples);
  // Runs `body` as if inside an interrupt handler.
  template <typename Body>
  void in_interrupt_handler(Body body) {
    kernel().interrupt_frames.emplace_back();
    body();
    kernel().interrupt_frames.pop_back();
  }

  kelprun::Runtime rt{0x2000000};
  std::vector<SinkBlock> blocks;
};

inline constexpr u32 kChReserve = 0x5EC81C55;
inline constexpr u32 kOutput2Reserve = 0x01562BA3;
inline constexpr u32 kOutputBlocking = 0x136CAF51;
inline constexpr u32 kOutputPannedBlocking = 0x13F592BC;
inline constexpr u32 kOutput2OutputBlocking = 0x2D53F36E;
inline constexpr u32 kAnyChannel = 0xFFFFFFFF;

// Virtual time of tick k after a timer start.
inline u64 tick_time(u64 start, u64 k) { return start + k * 640000 / 441; }

}  // namespace talvok::test
