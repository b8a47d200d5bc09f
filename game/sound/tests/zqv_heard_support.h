#pragma once
// What the heard tests share: the heard program's script and input, the SAS reference it is
// heard against, the model of what an ATRAC3 slot plays of libavcodec's decode, and the check
// of an audio-out slot's samples.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"
#include "support/guest_program_run.h"
#include "talvok/atrac/decoder.h"
#include "zqv_guest_writes.h"

namespace zqv_test {

using kelprun::i16;
using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

inline constexpr u32 kVag = 0x09000000;
inline constexpr u32 kHeardEnd = 0xE0D;  // the program's last word
// The ATRAC3 file on the test discs, and the path the file steps play it by.
inline constexpr char kAt3DiscFile[] = "PSP_GAME/USRDIR/wave.at3";
inline constexpr char kAt3Path[] = "disc0:/PSP_GAME/USRDIR/wave.at3";
// The heard program's steps (zqv_heard_program.cpp) and the reference program's calls.
enum Kind { kKeyOn, kLevels, kRelease, kQuickStop, kPause, kPitch, kOutputMode, kAoOpen, kAoWrite, kAoTerm, kNestedLock, kAt3Play, kAt3PlayFile };
enum Call { kSetVoice, kKeyOnCall, kKeyOff, kSetVolume, kSetPitch, kSetAdsr, kSetPause };

struct Step {
  int tick, kind;
  std::vector<i32> args;
};

struct Heard {
  std::vector<u32> log;     // per tick: the tick and its commit's generation; then kHeardEnd
  std::vector<i16> stream;  // everything the sink was given, stereo
  std::string stop;
};

std::vector<u8> test_vag();
// The heard program's input: the configuration text, the VAG (placed at kVag), the script,
// the tick count and the samples the audio-out writes take; `report` makes it print its log.
GuestWrites heard_input(const std::string& text, const std::vector<Step>& steps, int ticks, const std::vector<u8>& vag,
                        const std::vector<i16>& samples, bool report = false);

// A booted run of `program` with the audio, utility and ATRAC services, the sink's blocks kept.
Heard run_heard(const test_support::RecompiledProgram& program, const std::function<void(kelprun::Runtime&)>& install,
                kelprun::u64 cap = 5000000);

// The block each tick's changes were played in: the commit's generation less one.
std::vector<int> blocks_of(const Heard& r, int ticks);
// The SAS calls the library's mixer makes for the steps, each at the block that carried it,
// and the reference program's run of them over `blocks` blocks.
std::vector<i32> reference_calls(const std::vector<Step>& steps, const std::vector<int>& blocks);
// Further VAGs (`placed`, at their addresses) serve the voices whose set calls name them.
Heard run_reference(const std::vector<i32>& calls, int blocks, const std::vector<u8>& vag,
                    const std::vector<std::pair<u32, std::vector<u8>>>& placed = {});

// The stream from its first sound on at or after sample `from`, `samples` long (silence past
// its end); `at`, when given, receives where that sound began.
std::vector<i16> from_first_sound(const std::vector<i16>& stream, std::size_t samples, std::size_t from = 0,
                                  std::size_t* at = nullptr);

// The ATRAC3 wave the heard tests play: `frames` frames of 192 bytes (the 66 kbit/s joint
// stereo row) that libavcodec decodes to tones, each frame its own.
struct At3Wave {
  std::vector<u8> file;
  std::vector<std::vector<u8>> frames;
};
At3Wave heard_atrac3_wave(u32 frames, u32 fact_samples, u32 first_offset = 0, int loop_start = -1, int loop_end = -1);
// The samples the ATRAC layer hands out for a wave played from its start with no loop:
// libavcodec's decode of its frames in order, the first decoded away, of the second its first
// 955 samples (a frame less the codec's delay of 69), then whole frames up to the fact count.
std::vector<i16> layer_samples(const At3Wave& wave, u32 fact_samples);
// What a slot plays of the layer's samples from its start at `pitch`: linear interpolation
// on 4.12 steps, silence past the end, times the slot's volume (by default the pan law's
// middle at full level, 2896/4096), `frames` long.
std::vector<i16> slot_output(const std::vector<i16>& layer, int pitch, std::size_t frames, int volume = 2896);

// The samples the audio-out steps write from, and the stereo frames a slot of `channels`
// channels plays of the first `frames` (a mono sample on both sides).
std::vector<i16> ao_test_samples();
std::vector<i16> ao_written(const std::vector<i16>& samples, int channels, int frames);
// An audio-out slot's `written` frames (stereo) heard from `heard` on: the whole blocks as
// written, the terminated rest at a later block's start, then silence.
void expect_ao_heard(const std::vector<i16>& heard, const std::vector<i16>& written);

}  // namespace zqv_test
