#pragma once
#include <string>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/kernel/error_codes.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Error codes of the sceAudio calls.
inline constexpr kelprun::u32 kAudioErrorNotReserved = 0x80260001;
inline constexpr kelprun::u32 kAudioErrorBusy = 0x80260002;
inline constexpr kelprun::u32 kAudioErrorBadChannel = 0x80260003;
inline constexpr kelprun::u32 kAudioErrorNoFreeChannel = 0x80260005;
inline constexpr kelprun::u32 kAudioErrorSampleCount = 0x80260006;
inline constexpr kelprun::u32 kAudioErrorFormat = 0x80260007;
inline constexpr kelprun::u32 kAudioErrorOutput2NotReserved = 0x80260008;
inline constexpr kelprun::u32 kAudioErrorVolume = 0x8026000B;
inline constexpr kelprun::u32 kAudioErrorOutput2Reserved = 0x80268002;
inline constexpr kelprun::u32 kAudioErrorOutput2SampleCount = 0x80000104;

// Resets the audio state (SAS included), reads TALVOK_SAS_TRACE and registers the
// sceAudio handlers, then the SAS ones.
void install_audio(kelprun::Runtime& runtime);

// Gives an idle channel its next block; the channel's sample count or an error. On an
// idle system the block's first 64 samples are mixed at once.
kelprun::u32 channel_queue_block(kelprun::Runtime& runtime, kelprun::u32 channel,
                                 kelprun::u32 address, kelprun::u32 left_volume,
                                 kelprun::u32 right_volume);
// The body of both channel output calls: queues the block, or makes the thread wait until
// the channel's current block has played.
void audio_output_blocking(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                           kelprun::u32 channel, kelprun::u32 address, kelprun::u32 left_volume,
                           kelprun::u32 right_volume);

// The mix timer: one tick every 64 samples at 44100 Hz of virtual time.
void start_mix_timer();
void schedule_mix_tick();
void mix_tick(kelprun::Runtime& runtime);
// Mixes 64 samples of every busy channel and output2 into the sound sink; true when it
// woke a waiting thread.
bool mix_audio_block(kelprun::Runtime& runtime);

// save: slot <- the live AudioState; else the live state <- the slot. Slots 0..11.
void audio_snapshot(kelprun::u32 slot, bool save);
// Drops the slots (the next use creates them again).
void reset_audio_snapshots();

std::string audio_statistics_text();
void audio_stats();

}  // namespace talvok
