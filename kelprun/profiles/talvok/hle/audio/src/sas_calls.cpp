// The sceSasCore handlers: set-up, voices, envelopes, reverb settings and the mix calls.
#include <cstdio>

#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/audio/audio_state.h"
#include "talvok/audio/sas.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

constexpr u32 kMaxPitch = 0x4000;
constexpr i32 kMaxVolume = 4096;

SasState& sas() { return audio_state().sas; }

// The voice named by a1, or null (v0 then holds the error).
SasVoice* voice_argument(AllegrexContext& ctx) {
  // The comparison is unsigned, so a negative voice number is refused here too.
  if (ctx.a1() >= kSasVoices) {
    ctx.v0() = kSasErrorVoice;
    return nullptr;
  }
  return &sas().voices[ctx.a1()];
}

// Returns the error of the first check that fails, or 0. The core address must be a multiple of 64
// inside guest memory, and the grain a multiple of 32 from 64 up: 256 passes, 80 leaves 16 over
// and fails.
u32 init_result(const Runtime& runtime, u32 core, i32 grain, i32 voices, i32 mode, i32 rate) {
  if (!runtime.memory.in_range(core, 1) || core % 64 != 0) return kSasErrorCore;
  if (voices < 1 || voices > static_cast<i32>(kSasVoices)) return kSasErrorVoiceCount;
  if (grain < 64 || grain > static_cast<i32>(kSasMaxGrain) || grain % 32 != 0) {
    return kSasErrorGrain;
  }
  if (mode != 0 && mode != 1) return kSasErrorOutputMode;
  if (rate != 44100) return kSasErrorSampleRate;
  return 0;
}

void sas_init(Runtime& runtime, AllegrexContext& ctx) {
  const u32 core = ctx.a0();
  const i32 grain = static_cast<i32>(ctx.a1()), voices = static_cast<i32>(ctx.a2());
  const i32 mode = static_cast<i32>(ctx.a3()), rate = static_cast<i32>(ctx.arg(4));
  const u32 result = init_result(runtime, core, grain, voices, mode, rate);
  SasState& s = sas();
  ++s.inits;
  // A refused init is counted and logged but leaves the earlier settings and voices as they were.
  if (result == 0) {
    s.initialised = true;
    s.core_address = core;
    s.grain = static_cast<u32>(grain);
    s.output_mode = static_cast<u32>(mode);
    // Just these two flags are cleared. A voice keeps its data address, volumes, pitch, envelope
    // and its paused and keyed flags through an init.
    for (SasVoice& voice : s.voices) {
      voice.on = false;
      voice.loop = false;
    }
  }
  std::printf("[sas] init core=%s grain=%d voices=%d output mode=%d sample rate=%d -> %s\n",
              kelprun::format_hex32(core).c_str(), grain, voices, mode, rate,
              kelprun::format_hex32(result).c_str());
  ctx.v0() = result;
}

void sas_get_output_mode(Runtime&, AllegrexContext& ctx) { ctx.v0() = sas().output_mode; }

// Builds a mask in which bit i stands for voice i: if voices 0 and 3 pass the test, the result is
// 1 + 8 = 9. The shift needs kSasVoices to be at most 32.
template <typename Test>
u32 voice_bits(Test test) {
  u32 bits = 0;
  for (u32 i = 0; i < kSasVoices; ++i) {
    if (test(sas().voices[i])) bits |= 1u << i;
  }
  return bits;
}

// The end flag is the reverse of the on flag, so a voice that has not been started counts as
// ended, and right after a successful init the bits of all voices are set.
void sas_get_end_flag(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = voice_bits([](const SasVoice& voice) { return !voice.on; });
}

void sas_get_pause_flag(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = voice_bits([](const SasVoice& voice) { return voice.paused; });
}

void sas_set_pause(Runtime&, AllegrexContext& ctx) {
  const u32 mask = ctx.a1();
  for (u32 i = 0; i < kSasVoices; ++i) {
    // Voices outside the mask keep their state: mask 5 with a2 set to 1 pauses voices 0 and 2 and
    // leaves voice 1 alone.
    if ((mask >> i) & 1) sas().voices[i].paused = ctx.a2() != 0;
  }
  ctx.v0() = 0;
}

void sas_set_voice(Runtime& runtime, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  const u32 address = ctx.a2();
  const i32 size = static_cast<i32>(ctx.a3());
  const u32 loop = ctx.arg(4);
  // The remainder is signed, so -16 passes as a multiple of 16; a negative size is then stored as
  // 0.
  if (size == 0 || size % 16 != 0) {
    ctx.v0() = kSasErrorSize;
    return;
  }
  if (loop > 1) {
    ctx.v0() = kSasErrorLoop;
    return;
  }
  ctx.v0() = 0;
  // An address outside guest memory is answered with success, but the voice keeps its old data.
  if (!runtime.memory.in_range(address, 1)) return;
  const u32 stored_size = size < 0 ? 0 : static_cast<u32>(size);
  // Compared before the fields are overwritten. Setting the same data again must not reset the
  // decoder, or a voice that is playing would jump back to its start.
  const bool changed = voice->kind != kSasKindVag || voice->vag_address != address ||
                       voice->vag_size != stored_size || voice->loop != (loop == 1);
  voice->kind = kSasKindVag;
  voice->vag_address = address;
  voice->vag_size = stored_size;
  voice->loop = loop == 1;
  // A voice that is still keyed plays the new data without another key-on, even if its earlier
  // data had run out.
  if (voice->keyed) voice->on = true;
  if (changed) reset_vag_decoder(*voice);
  ++sas().voice_sets;
  if (sas().trace) {
    std::printf("[sas] voice %u VAG at %s size %u%s\n", ctx.a1(),
                kelprun::format_hex32(address).c_str(), stored_size, voice->loop ? " looping" : "");
  }
}

void sas_set_noise(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  if (ctx.a2() >= 64) {
    ctx.v0() = kSasErrorNoiseFrequency;
    return;
  }
  // The change of kind also makes the next sas_set_voice count as a change, so the decoder is
  // reset even for the same address and size.
  voice->kind = kSasKindNoise;
  ctx.v0() = 0;
}

void sas_set_volume(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  // Collected first and stored after the loop, so one value out of range leaves all four volumes
  // untouched. Both ends of -4096 to 4096 are allowed.
  i32 values[4];
  for (u32 i = 0; i < 4; ++i) {
    values[i] = static_cast<i32>(ctx.arg(2 + i));
    if (values[i] < -kMaxVolume || values[i] > kMaxVolume) {
      ctx.v0() = kSasErrorVolume;
      return;
    }
  }
  voice->left_volume = values[0];
  voice->right_volume = values[1];
  voice->effect_left_volume = values[2];
  voice->effect_right_volume = values[3];
  ctx.v0() = 0;
}

void sas_set_pitch(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  if (ctx.a2() > kMaxPitch) {
    ctx.v0() = kSasErrorPitch;
    return;
  }
  voice->pitch = ctx.a2();
  ctx.v0() = 0;
}

void sas_set_simple_adsr(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  // Checked before the envelope is touched, so a refused call leaves it as it was.
  if ((ctx.a3() & 0x2000) != 0) {
    ctx.v0() = kSasErrorEnvelope;
    return;
  }
  sas_set_envelope(voice->envelope, ctx.a2(), ctx.a3());
  ctx.v0() = 0;
}

// Brings the stored height down to the full height before a key-on or key-off changes the
// envelope's state. shown_height limits just the value it reports.
void cut_height(SasVoice& voice) {
  if (voice.envelope.height > kSasFullHeight) voice.envelope.height = kSasFullHeight;
}

void sas_set_key_on(Runtime& runtime, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  // A voice must be keyed off before it can be keyed on again, and a paused voice takes neither
  // call.
  if (voice->paused || voice->keyed) {
    ctx.v0() = kSasErrorKey;
    return;
  }
  ctx.v0() = 0;
  cut_height(*voice);
  voice->envelope.state = kSasKeyOnPending;
  if (voice->kind == kSasKindVag) {
    // A VAG voice whose address lies outside guest memory reports success but is not turned on or
    // keyed.
    if (!runtime.memory.in_range(voice->vag_address, 1)) return;
    // Each key-on plays the data from the beginning, unlike a repeated sas_set_voice.
    reset_vag_decoder(*voice);
  }
  voice->on = true;
  voice->paused = false;
  voice->keyed = true;
  voice->phase = 0;
  ++sas().key_ons;
  if (sas().trace) std::printf("[sas] key on voice %u\n", ctx.a1());
}

void sas_set_key_off(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  if (voice->paused || !voice->keyed) {
    ctx.v0() = kSasErrorKey;
    return;
  }
  // The on flag is left alone so that the release can still sound. As keyed is cleared at once, a
  // new key-on is accepted before the release has finished.
  voice->keyed = false;
  cut_height(*voice);
  voice->envelope.state = kSasRelease;
  ++sas().key_offs;
  if (sas().trace) std::printf("[sas] key off voice %u\n", ctx.a1());
  ctx.v0() = 0;
}

u32 shown_height(const SasVoice& voice) {
  return static_cast<u32>(std::min(voice.envelope.height, kSasFullHeight));
}

void sas_get_envelope_height(Runtime&, AllegrexContext& ctx) {
  SasVoice* voice = voice_argument(ctx);
  if (voice == nullptr) return;
  ctx.v0() = shown_height(*voice);
}

void sas_get_all_envelope_heights(Runtime& runtime, AllegrexContext& ctx) {
  const u32 buffer = ctx.a1();
  if (!runtime.memory.in_range(buffer, 1)) {
    ctx.v0() = kSasErrorSize;
    return;
  }
  // The check above covers the first byte; this one covers the whole table of four bytes per
  // voice. A buffer that runs past the end is recorded as an error before the first store, so no
  // partial table is written.
  if (!runtime.memory.in_range(buffer, 4 * kSasVoices)) {
    runtime.record_error("__sceSasGetAllEnvelopeHeights buffer at " +
                         kelprun::format_hex32(buffer) + " runs past guest memory");
    return;
  }
  for (u32 i = 0; i < kSasVoices; ++i) {
    runtime.memory.store32(buffer + 4 * i, shown_height(sas().voices[i]));
  }
  ctx.v0() = 0;
}

void sas_rev_type(Runtime&, AllegrexContext& ctx) {
  const i32 type = static_cast<i32>(ctx.a1());
  // Signed, so that -1 is accepted along with 0 to 8.
  if (type < -1 || type > 8) {
    ctx.v0() = kSasErrorReverbType;
    return;
  }
  sas().reverb.type = type;
  ctx.v0() = 0;
}

void sas_rev_param(Runtime&, AllegrexContext& ctx) {
  if (ctx.a1() > 127) {
    ctx.v0() = kSasErrorReverbDelay;
  } else if (ctx.a2() > 127) {
    ctx.v0() = kSasErrorReverbFeedback;
  } else {
    ctx.v0() = 0;
  }
}

void sas_rev_evol(Runtime&, AllegrexContext& ctx) {
  const bool too_loud = ctx.a1() > static_cast<u32>(kMaxVolume) || ctx.a2() > static_cast<u32>(kMaxVolume);
  ctx.v0() = too_loud ? kSasErrorEffectVolume : 0;
}

void sas_rev_von(Runtime&, AllegrexContext& ctx) {
  sas().reverb.dry = ctx.a1() != 0;
  sas().reverb.wet = ctx.a2() != 0;
  ctx.v0() = 0;
}

void sas_core(Runtime& runtime, AllegrexContext& ctx) {
  const u32 output = ctx.a1();
  if (!runtime.memory.in_range(output, 1)) {
    ctx.v0() = kSasErrorSize;
    return;
  }
  // The zeros fill the places where sas_core_with_mix passes its buffer and its two values from a2
  // and a3.
  sas_mix(runtime, ctx, output, 0, 0, 0);
}

void sas_core_with_mix(Runtime& runtime, AllegrexContext& ctx) {
  const u32 buffer = ctx.a1();
  if (!runtime.memory.in_range(buffer, 1)) {
    ctx.v0() = kSasErrorSize;
    return;
  }
  // Mixing into a buffer is refused in output mode 1; sas_core has no such limit.
  if (sas().output_mode == 1) {
    ctx.v0() = kSasErrorModeOne;
    return;
  }
  // The same buffer is passed twice, as the output and as the data to mix with, so its old
  // contents are replaced by the result.
  sas_mix(runtime, ctx, buffer, buffer, static_cast<i32>(ctx.a2()), static_cast<i32>(ctx.a3()));
}

struct SasCall {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

constexpr SasCall kSasCalls[] = {
    {0x42778A9F, sas_init},
    {0xE175EF66, sas_get_output_mode},
    {0x68A46B95, sas_get_end_flag},
    {0x2C8E6AB3, sas_get_pause_flag},
    {0x787D04D5, sas_set_pause},
    {0x99944089, sas_set_voice},
    {0xB7660A23, sas_set_noise},
    {0x440CA7D8, sas_set_volume},
    {0xAD84D37F, sas_set_pitch},
    {0xCBCD4F79, sas_set_simple_adsr},
    {0x76F01ACA, sas_set_key_on},
    {0xA0CF2FA4, sas_set_key_off},
    {0x74AE582A, sas_get_envelope_height},
    {0x07F58C24, sas_get_all_envelope_heights},
    {0x33D4AB37, sas_rev_type},
    {0x267A6DD2, sas_rev_param},
    {0xD5A229C9, sas_rev_evol},
    {0xF983B186, sas_rev_von},
    {0xA3589D81, sas_core},
    {0x50A14DFC, sas_core_with_mix},
};

}  // namespace

// Clears the trace flag as well, which is why install_audio sets it after the reset.
void reset_sas(SasState& state) { state = SasState{}; }

// Adds handlers but resets nothing; install_audio has cleared the SAS state before it calls this.
void install_sas(Runtime& runtime) {
  for (const SasCall& call : kSasCalls) {
    kelprun::register_hle(runtime, "sceSasCore", call.nid, call.handler);
  }
}

}  // namespace talvok
