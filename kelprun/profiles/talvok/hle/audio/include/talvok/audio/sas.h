#pragma once
#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/audio/sas_envelope.h"
#include "talvok/audio/sas_state.h"

namespace kelprun {
class Runtime;
class GuestMemory;
}  // namespace kelprun

namespace talvok {

inline constexpr u32 kSasErrorGrain = 0x80420001;
inline constexpr u32 kSasErrorVoiceCount = 0x80420002;
inline constexpr u32 kSasErrorOutputMode = 0x80420003;
inline constexpr u32 kSasErrorSampleRate = 0x80420004;
inline constexpr u32 kSasErrorCore = 0x80420005;
inline constexpr u32 kSasErrorVoice = 0x80420010;
inline constexpr u32 kSasErrorNoiseFrequency = 0x80420011;
inline constexpr u32 kSasErrorPitch = 0x80420012;
inline constexpr u32 kSasErrorEnvelope = 0x80420013;
inline constexpr u32 kSasErrorSize = 0x80420014;
inline constexpr u32 kSasErrorLoop = 0x80420015;
inline constexpr u32 kSasErrorKey = 0x80420016;
inline constexpr u32 kSasErrorVolume = 0x80420018;
inline constexpr u32 kSasErrorReverbType = 0x80420020;
inline constexpr u32 kSasErrorReverbFeedback = 0x80420021;
inline constexpr u32 kSasErrorReverbDelay = 0x80420022;
inline constexpr u32 kSasErrorEffectVolume = 0x80420023;
inline constexpr u32 kSasErrorModeOne = 0x80000004;

// The SAS state's defaults (install_audio calls it).
void reset_sas(SasState& sas);
// Registers the twenty sceSasCore handlers.
void install_sas(kelprun::Runtime& runtime);

// A rate code of an envelope word with its base shift.
u32 sas_adsr_rate(u32 code, u32 base_shift);
// Sets the envelope from the two 16-bit words of SetSimpleADSR.
void sas_set_envelope(SasEnvelope& envelope, u32 word1, u32 word2);

// Decodes the decoder's next block from guest memory (the caller checked its 16 bytes).
void decode_vag_block(const kelprun::GuestMemory& memory, VagDecoder& decoder);
// Restarts a voice's decoder at its VAG data.
void reset_vag_decoder(SasVoice& voice);
// Adds one voice's grain into the dry and effect banks.
void sas_voice_samples(const kelprun::GuestMemory& memory, SasState& sas, SasVoice& voice);
// Mixes one grain into the guest buffer `output` (over `input` when not 0), charges its
// cost to the engine and makes the calling thread wait for it.
void sas_mix(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 output, u32 input,
             i32 left_input_volume, i32 right_input_volume);
// The time the mix of one grain is deemed to take, in virtual µs at the current PLL.
u64 sas_cost_us(const SasState& sas);
// busy-until = max(busy-until, now) + cost; the new busy-until.
u64 charge_engine_time(u64 cost_us);

}  // namespace talvok
