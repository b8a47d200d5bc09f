// One voice's grain: decode the source samples it needs, resample them at its pitch under
// its envelope and add them into the dry and effect banks.
#include <algorithm>

#include "kelprun/guest_memory.h"
#include "talvok/audio/sas.h"

namespace talvok {

namespace {

constexpr u32 kMaxNeed = 8206;
constexpr u32 kMaxScratchIndex = 8208;

// The decoder's next sample, or 0 once its data has ended.
i16 next_vag_sample(const kelprun::GuestMemory& memory, VagDecoder& d) {
  if (d.ended) return 0;
  if (d.sample_index == 28) {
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
    if (d.ended) return 0;
  }
  return d.samples[d.sample_index++];
}

void fill_scratch(const kelprun::GuestMemory& memory, SasState& sas, SasVoice& voice, u32 from,
                  u32 count) {
  VagDecoder& d = voice.decoder;
  const bool decodes = voice.kind == kSasKindVag && !d.ended &&
                       memory.in_range(d.current_address, static_cast<u64>(d.block_count) * 16);
  for (u32 i = 0; i < count; ++i) {
    sas.scratch[from + i] = decodes ? next_vag_sample(memory, d) : 0;
  }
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

  const u32 skipped = std::min(skip, grain);
  for (u32 i = 0; i < skipped; ++i) sas_advance_envelope(envelope);

  const bool interpolate = !(voice.pitch == 4096 && (voice.phase & 0xFFF) == 0);
  for (u32 i = skipped; i < grain; ++i) {
    const u32 k = std::min(voice.phase >> 12, kMaxScratchIndex);
    i32 s = sas.scratch[k];
    if (interpolate) {
      s -= ((s - sas.scratch[k + 1]) * static_cast<i32>(voice.phase & 0xFFF)) >> 12;
    }
    voice.phase += voice.pitch;
    const i32 e = static_cast<i32>(std::min(envelope.height, kSasFullHeight));
    sas_advance_envelope(envelope);
    const i64 gain = (static_cast<i64>(e) + 0x4000) >> 15;
    const i32 v = static_cast<i32>((gain * s + 0x4000) >> 15);
    sas.dry_bank[2 * i] += (v * voice.left_volume) >> 12;
    sas.dry_bank[2 * i + 1] += (v * voice.right_volume) >> 12;
    sas.effect_bank[2 * i] += (v * voice.effect_left_volume) >> 12;
    sas.effect_bank[2 * i + 1] += (v * voice.effect_right_volume) >> 12;
  }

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
