// One SAS grain: every sounding voice into the banks, the banks into the guest buffer, and
// the time the mix is deemed to take charged to the sound engine.
#include <algorithm>
#include <array>

#include "clamp16.h"
#include "kelprun/runtime.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/audio/audio_state.h"
#include "talvok/audio/sas.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system.h"

namespace talvok {

namespace {

// The PLL clock in Hz at which a mix costs exactly its base estimate; it also stands in when the
// current frequency is not positive.
constexpr u64 kReferencePll = 222000000;

// Writes one mixed value and keeps the peak.
void put_sample(kelprun::GuestMemory& memory, SasState& sas, u32 address, i64 value) {
  const i32 clamped = clamp16(value);
  memory.store16(address, static_cast<u32>(clamped));
  // The clamped value is an i32, so the magnitude of -32768 is kept as 32768 without overflow.
  sas.peak_mixed_sample = std::max(sas.peak_mixed_sample, clamped < 0 ? -clamped : clamped);
}

// Splits the interleaved banks into four consecutive runs of grain 16-bit samples: dry left, dry
// right, effect left, effect right. With a grain of 256 they start at byte offsets 0, 512, 1024
// and 1536.
void write_planes(kelprun::GuestMemory& memory, SasState& sas, u32 output) {
  const u32 grain = sas.grain;
  for (u32 i = 0; i < grain; ++i) {
    put_sample(memory, sas, output + 2 * i, sas.dry_bank[2 * i]);
    put_sample(memory, sas, output + 2 * grain + 2 * i, sas.dry_bank[2 * i + 1]);
    put_sample(memory, sas, output + 4 * grain + 2 * i, sas.effect_bank[2 * i]);
    put_sample(memory, sas, output + 6 * grain + 2 * i, sas.effect_bank[2 * i + 1]);
  }
}

i32 guest_sample(const kelprun::GuestMemory& memory, u32 address) {
  return static_cast<kelprun::i16>(memory.load16(address));
}

void write_stereo(kelprun::GuestMemory& memory, SasState& sas, u32 output, u32 input,
                  i32 left_volume, i32 right_volume, bool writable) {
  const u32 grain = sas.grain;
  // A null or out-of-range input counts as no input: the hook is handed a null pointer and nothing
  // is added to the dry voices.
  const bool has_input = input != 0 && memory.in_range(input, 4ull * grain);
  const AudioHooks& hooks = audio_hooks();
  if (grain <= kSasMaxGrain && hooks.bgm_music_input) {
    std::array<i16, kSasBankValues> copy;
    if (has_input) memory.copy_out(input, {reinterpret_cast<kelprun::u8*>(copy.data()), 4ull * grain});
    hooks.bgm_music_input(output, grain, has_input ? copy.data() : nullptr, left_volume,
                          right_volume);
  }
  // This return comes after the hook call, so the hook still receives its input when the output
  // buffer cannot be written.
  if (!writable) return;
  for (u32 i = 0; i < grain; ++i) {
    i64 left = 0, right = 0;
    if (has_input) {
      // Volumes have 12 fraction bits, so 4096 leaves a sample unchanged and 2048 halves it.
      left = (static_cast<i64>(guest_sample(memory, input + 4 * i)) * left_volume) >> 12;
      right = (static_cast<i64>(guest_sample(memory, input + 4 * i + 2)) * right_volume) >> 12;
    }
    if (sas.reverb.dry) {
      left += sas.dry_bank[2 * i];
      right += sas.dry_bank[2 * i + 1];
    }
    put_sample(memory, sas, output + 4 * i, left);
    put_sample(memory, sas, output + 4 * i + 2, right);
  }
}

}  // namespace

// Sums a fixed cost, one share per sounding voice and one for wet reverb, then scales inversely
// with the PLL clock. A grain of 256 with one voice at pitch 4096 gives 235.44 + 131.2, cut to
// 366; at 111 MHz that doubles to 732.
u64 sas_cost_us(const SasState& sas) {
  const float grain = static_cast<float>(sas.grain);
  float f = grain * 0.49f + 110.0f;
  for (const SasVoice& voice : sas.voices) {
    if (!voice.on || voice.paused) continue;
    if (voice.kind == kSasKindNoise) {
      f += grain * 0.41f;
    } else {
      f += grain * (static_cast<float>(voice.pitch) * 0.000244140625f * 0.0675f + 0.445f);
    }
  }
  if (sas.reverb.type >= 0 && sas.reverb.wet) f += grain * 0.64f;
  const i32 pll = pll_frequency();
  const u64 divisor = pll > 0 ? static_cast<u64>(pll) : kReferencePll;
  return static_cast<u64>(f) * kReferencePll / divisor;
}

// Costs queue behind work already charged. If the engine is busy until 1000 and the time is 900, a
// cost of 235 ends at 1235; if it fell idle before 1500, the same cost ends at 1735.
u64 charge_engine_time(u64 cost_us) {
  AudioState& state = audio_state();
  state.engine_busy_until = std::max(state.engine_busy_until, virtual_time()) + cost_us;
  return state.engine_busy_until;
}

void sas_mix(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 output, u32 input,
             i32 left_input_volume, i32 right_input_volume) {
  SasState& sas = audio_state().sas;
  kelprun::GuestMemory& memory = runtime.memory;
  for (SasVoice& voice : sas.voices) {
    if (voice.on && !voice.paused) sas_voice_samples(memory, sas, voice);
  }
  ++sas.mixes;
  const u64 bytes = (sas.output_mode == 0 ? 4ull : 8ull) * sas.grain;
  const bool writable = memory.in_range(output, bytes);
  if (sas.output_mode == 1) {
    if (writable) write_planes(memory, sas, output);
  } else {
    write_stereo(memory, sas, output, input, left_input_volume, right_input_volume, writable);
  }
  // Voices add into the banks, so both must be zeroed before the next grain, even when nothing
  // could be written out.
  std::fill_n(sas.dry_bank.begin(), 2 * sas.grain, 0);
  std::fill_n(sas.effect_bank.begin(), 2 * sas.grain, 0);

  // The cost is taken after the voices have run, so a voice that ended in this grain is no longer
  // on and is not counted.
  const u64 busy_until = charge_engine_time(sas_cost_us(sas));
  ctx.v0() = 0;
  // An interrupt handler does not wait, but its mix has still been charged to the engine.
  if (!in_interrupt()) delay_thread_until(runtime, ctx, busy_until, 0);
}

}  // namespace talvok
