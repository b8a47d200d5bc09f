#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i16;
using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

inline constexpr u32 kSasVoices = 32;
inline constexpr u32 kSasMaxGrain = 2048;
inline constexpr u32 kSasBankValues = 2 * kSasMaxGrain;  // stereo pairs, left first
inline constexpr u32 kSasScratchSamples = 8210;
inline constexpr i64 kSasFullHeight = 0x40000000;

enum SasVoiceKind : u32 { kSasKindNone = 0, kSasKindVag = 1, kSasKindNoise = 2 };

// Envelope curves: how one step moves the height with a rate.
enum SasCurve : u32 {
  kSasLinearIncrease = 0,
  kSasLinearDecrease = 1,
  kSasBentIncrease = 2,
  kSasExponentialDecrease = 3,
  kSasExponentialIncrease = 4,
  kSasDirect = 5,
};

// Envelope states; the key-on delay runs 31 steps before the attack.
enum SasEnvelopeState : i32 {
  kSasKeyOnPending = -2,
  kSasKeyOnDelay = -42,
  kSasAttack = 0,
  kSasDecay = 1,
  kSasSustain = 2,
  kSasRelease = 3,
  kSasOff = -1,
};

struct SasEnvelope {
  u32 attack_rate = 0;
  u32 decay_rate = 0;
  u32 sustain_rate = 0;
  i32 sustain_level = 0;
  u32 release_rate = 0;
  u32 attack_curve = kSasLinearIncrease;
  u32 decay_curve = kSasLinearDecrease;
  u32 sustain_curve = kSasLinearDecrease;
  u32 release_curve = kSasLinearDecrease;
  i32 state = kSasOff;
  i64 height = 0;  // 0x40000000 is full scale
};

// Walks a voice's VAG data one 16-byte block (28 samples) at a time.
struct VagDecoder {
  u32 start_address = 0;
  u32 current_address = 0;
  i32 block_count = 0;
  i32 current_block = -1;  // index of the block last decoded
  i32 sample_index = 0;    // 28: the decoded block is used up
  i32 loop_start = -1;     // the block before the loop's first block
  bool loop = false;
  bool loop_end_reached = false;
  bool ended = true;
  i32 s1 = 0;  // newest
  i32 s2 = 0;
  std::array<i16, 28> samples{};
};

struct SasVoice {
  bool on = false;
  bool paused = false;
  bool keyed = false;
  u32 kind = kSasKindNone;
  u32 vag_address = 0;
  u32 vag_size = 0;
  u32 phase = 0;  // position in the voice scratch, 1/4096 samples
  std::array<i16, 2> history{};
  u32 pitch = 4096;
  bool loop = false;
  i32 left_volume = 4096;
  i32 right_volume = 4096;
  i32 effect_left_volume = 4096;
  i32 effect_right_volume = 4096;
  SasEnvelope envelope;
  VagDecoder decoder;
};

// Only the type and the wet switch matter (to the time a mix costs); no reverb is made.
struct SasReverb {
  i32 type = -1;
  bool dry = true;
  bool wet = false;
};

// The SAS core: part of AudioState, so it travels with every audio snapshot.
struct SasState {
  bool initialised = false;
  u32 core_address = 0;
  u32 grain = 0;
  u32 output_mode = 0;
  std::array<SasVoice, kSasVoices> voices{};
  SasReverb reverb;
  std::array<i32, kSasBankValues> dry_bank{};
  std::array<i32, kSasBankValues> effect_bank{};
  std::array<i16, kSasScratchSamples> scratch{};
  i32 peak_mixed_sample = 0;
  bool trace = false;
  u64 inits = 0;
  u64 mixes = 0;
  u64 voice_sets = 0;
  u64 key_ons = 0;
  u64 key_offs = 0;
  u64 voices_ended = 0;
};

}  // namespace talvok
