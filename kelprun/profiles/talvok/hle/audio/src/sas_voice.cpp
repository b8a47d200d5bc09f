// One voice's grain: decode the source samples it needs, resample them at its pitch under
// its envelope and add them into the dry and effect banks.
#include <algorithm>

#include "kelprun/guest_memory.h"
#include "talvok/audio/sas.h"

namespace talvok {

namespace {

constexpr u32 kMaxNeed = 8206;
constexpr u32 kMaxScratchIndex = 8208;

// Moves the decoder onto its next block (through the loop when its end was reached); false
// once its data has ended.
bool next_vag_block(const kelprun::GuestMemory& memory, VagDecoder& d) {
  if (d.loop_end_reached) {
    d.current_block = d.loop_start;
    d.current_address = d.start_address + static_cast<u32>(d.loop_start + 1) * 16;
    d.loop_end_reached = false;
  }
  if (memory.in_range(d.current_address, 16)) {
    decode_vag_block(memory, d);
  } else {
    d.ended = true;
  }
  return !d.ended;
}

// `count` source samples into the scratch from `from`: the decoder's, or 0 where there are
// none (not a VAG voice, data ended or outside guest memory).
void fill_scratch(const kelprun::GuestMemory& memory, SasState& sas, SasVoice& voice, u32 from,
                  u32 count) {
  VagDecoder& d = voice.decoder;
  i16* out = sas.scratch.data() + from;
  const bool decodes = voice.kind == kSasKindVag && !d.ended &&
                       memory.in_range(d.current_address, static_cast<u64>(d.block_count) * 16);
  while (decodes && count > 0) {
    if (d.sample_index == 28 && !next_vag_block(memory, d)) break;
    const u32 run = std::min<u32>(count, 28 - static_cast<u32>(d.sample_index));
    std::copy_n(d.samples.begin() + d.sample_index, run, out);
    d.sample_index += static_cast<i32>(run);
    out += run;
    count -= run;
  }
  std::fill_n(out, count, 0);
}

}  // namespace

void sas_voice_samples(const kelprun::GuestMemory& memory, SasState& sas, SasVoice& voice) {
  if (voice.kind == kSasKindVag && voice.vag_address == 0) return;
  SasEnvelope& envelope = voice.envelope;
  const u32 grain = sas.grain;
  const bool key_on = envelope.state == kSasKeyOnPending;
  const u32 skip =
      key_on ? ((voice.pitch >> 7) & 0xFFFFF) + (voice.kind == kSasKindVag ? 1 : 0) : 0;
  const u32 count = grain > skip ? grain - skip : 0;
  const u32 need = std::min((count * voice.pitch + voice.phase) >> 12, kMaxNeed);

  sas.scratch[0] = voice.history[0];
  sas.scratch[1] = voice.history[1];
  // A fresh voice has no history: its first samples go where the history would be.
  if (key_on) {
    fill_scratch(memory, sas, voice, 0, need + 2);
  } else {
    fill_scratch(memory, sas, voice, 2, need);
  }

  // Locals, so that the bank writes cannot be taken to change them.
  SasEnvelope env = envelope;
  u32 phase = voice.phase;
  const u32 pitch = voice.pitch;
  const i32 left = voice.left_volume, right = voice.right_volume;
  const i32 effect_left = voice.effect_left_volume, effect_right = voice.effect_right_volume;
  const i16* scratch = sas.scratch.data();
  i32* dry = sas.dry_bank.data();
  i32* effect = sas.effect_bank.data();

  const u32 skipped = std::min(skip, grain);
  for (u32 i = 0; i < skipped; ++i) sas_advance_envelope(env);

  const bool interpolate = !(pitch == 4096 && (phase & 0xFFF) == 0);
  for (u32 i = skipped; i < grain; ++i) {
    const u32 k = std::min(phase >> 12, kMaxScratchIndex);
    i32 s = scratch[k];
    if (interpolate) s -= ((s - scratch[k + 1]) * static_cast<i32>(phase & 0xFFF)) >> 12;
    phase += pitch;
    const i32 e = static_cast<i32>(std::min(env.height, kSasFullHeight));
    sas_advance_envelope(env);
    const i64 gain = (static_cast<i64>(e) + 0x4000) >> 15;
    const i32 v = static_cast<i32>((gain * s + 0x4000) >> 15);
    dry[2 * i] += (v * left) >> 12;
    dry[2 * i + 1] += (v * right) >> 12;
    effect[2 * i] += (v * effect_left) >> 12;
    effect[2 * i + 1] += (v * effect_right) >> 12;
  }
  envelope = env;
  voice.phase = phase;

  voice.history[0] = sas.scratch[need];
  voice.history[1] = sas.scratch[need + 1];
  voice.phase -= need * 4096;

  if (voice.kind == kSasKindVag && voice.decoder.ended) {
    envelope.state = kSasOff;
    envelope.height = 0;
  }
  if (envelope.state == kSasOff) {
    voice.on = false;
    voice.keyed = false;
    ++sas.voices_ended;
  }
}

}  // namespace talvok
