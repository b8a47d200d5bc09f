/*
 * Boots a fresh test kernel for each test, calls audio handlers on the live context and records
 * what the mixer sends to the sound sink. SetUp clears the old state, boots, installs the calls
 * and only then hooks the sink; virtual time moves on when a test waits.
 */
#include "audio_fixture.h"

#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system.h"

namespace talvok::test {

void AudioTest::SetUp() {
  blocks.clear();
  reset_audio_hooks();
  reset_audio_snapshots();
  test_support::boot_test_kernel(rt);
  install_system(rt);
  install_audio(rt);
  audio_hooks().sound_sink = [this](const i16* samples, u32 frames) {
    blocks.push_back(SinkBlock{virtual_time(), std::vector<i16>(samples, samples + 2 * frames)});
  };
}

void AudioTest::TearDown() {
  // The sink lambda holds a pointer to this fixture, so it must be gone before the fixture is.
  reset_audio_hooks();
  reset_audio_snapshots();
  test_support::end_test_kernel();
}

void AudioTest::call(const char* module, u32 nid, std::initializer_list<u32> args) {
  ASSERT_TRUE(test_support::call_handler(rt, module, nid, args)) << module << " " << std::hex << nid;
}

void AudioTest::call_with(u32 nid, const std::vector<u32>& args, const char* module) {
  // Arguments go straight into the registers from a0 upward, because call takes only an
  // initializer list, whose length is fixed in the source.
  for (std::size_t i = 0; i < args.size(); ++i) rt.context.gpr(kelprun::AllegrexContext::kA0 + i) = args[i];
  call(module, nid);
}

i32 AudioTest::spawn_thread(const char* name) {
  const u32 uid = create_thread(rt, name, 0x08804000, 0x30, 0x1000, 0);
  start_thread(rt, kernel().threads.at(static_cast<i32>(uid)), 0, 0);
  return static_cast<i32>(uid);
}

void AudioTest::run_for(u64 microseconds) {
  delay_thread_until(rt, rt.context, virtual_time() + microseconds, 0);
}

void AudioTest::write_samples(u32 address, const std::vector<i16>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Samples are two bytes each in guest memory, so value i lands at address + 2 * i.
    rt.memory.store16(address + 2 * static_cast<u32>(i), static_cast<kelprun::u16>(samples[i]));
  }
}

}  // namespace talvok::test
