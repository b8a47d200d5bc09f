/*
 * Runs recompiled programs in a booted runtime, collects the samples they send to the sound sink,
 * and computes on the host what should have been heard. heard_input() packs a script for the heard
 * program, whose log tells at which block each tick took effect. blocks_of() and reference_calls()
 * turn log and script into SAS calls, which run_reference() replays on a second program for
 * comparison. ATRAC3 waves are instead decoded and resampled here, and audio-out samples are
 * compared as written. from_first_sound() lines streams up by their first non-zero sample, so
 * leading silence does not matter.
 */
#include "zqv_heard_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "direct_decode.h"
#include "sas_reference_program_program.h"
#include "support/atrac_wave_builder.h"
#include "support/booted_run.h"
#include "support/vag_writer.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/utility/utility.h"
#include "zqv_heard_program_program.h"

namespace zqv_test {

namespace heard = recompiled_zqv_heard_program::symbols;
namespace reference = recompiled_sas_reference_program::symbols;

namespace {

// A view, not a copy: words must outlive the span. The bytes are in host order, which suits the
// guest on a little-endian host.
std::span<const u8> bytes_of(const std::vector<i32>& words) {
  return {reinterpret_cast<const u8*>(words.data()), words.size() * 4};
}

// The pan law as the library states it, with its quarter-wave table.
int pan_sin(int x) {
  // A full turn is 4096 steps; the mask also folds negative angles into it. Bit 0x400 reads the
  // quarter-wave table backwards and bit 0x800 negates the result.
  x &= 0xfff;
  const auto entry = [](int i) { return static_cast<int>(std::floor(4096.0 * std::sin(i * M_PI / 256.0))); };
  // Each quarter has 128 table steps of 8 substeps. For x = 4, i is 0 and f is 4, so the result
  // lies halfway between entries 0 and 50, at 25. For x = 0x200, i is 64 and f is 0, giving 2896.
  const int i = (x & 0x3ff) >> 3, f = x & 7;
  const int d = (x & 0x400) != 0 ? entry(128 - i) : entry(i);
  const int next = (x & 0x400) != 0 ? entry(127 - i) : entry(i + 1);
  const int v = d + ((next - d) * f >> 3);
  return (x & 0x800) != 0 ? -v : v;
}

}  // namespace

std::vector<u8> test_vag() {
  // 300 VAG blocks of 28 samples. The two sines peak at 16000 together, which fits in 16 bits.
  std::vector<i16> tone;
  for (u32 i = 0; i < 28 * 300; ++i)
    tone.push_back(static_cast<i16>(11000 * std::sin(i * 0.031) + 5000 * std::sin(i * 0.17)));
  return test_support::encode_vag(tone);
}

GuestWrites heard_input(const std::string& text, const std::vector<Step>& steps, int ticks, const std::vector<u8>& vag,
                        const std::vector<i16>& samples, bool report) {
  GuestWrites in;
  in.put_text(heard::sym_zqv_heard_text, text);
  in.put(kVag, vag);
  in.put_word(heard::sym_zqv_heard_vag, kVag);
  in.put_word(heard::sym_zqv_heard_vag_size, static_cast<u32>(vag.size()));
  std::vector<i32> script;
  for (const Step& s : steps) {
    script.push_back(s.tick);
    script.push_back(s.kind);
    // Every step becomes seven words: tick, kind and five arguments, with zeros for those not
    // given. A quick stop at tick 14 is 14, its kind and five zeros.
    for (int n = 0; n < 5; ++n) script.push_back(n < static_cast<int>(s.args.size()) ? s.args[n] : 0);
  }
  in.put(heard::sym_zqv_heard_script, bytes_of(script));
  in.put_word(heard::sym_zqv_heard_steps, static_cast<u32>(steps.size()));
  in.put_word(heard::sym_zqv_heard_ticks, static_cast<u32>(ticks));
  in.put(heard::sym_zqv_heard_samples, {reinterpret_cast<const u8*>(samples.data()), samples.size() * 2});
  in.put_word(heard::sym_zqv_heard_report, report ? 1 : 0);
  return in;
}

// A run stops when its program ends, or at the cap, which a program whose main thread never
// returns reaches while its output thread plays on.
Heard run_heard(const test_support::RecompiledProgram& program, const std::function<void(kelprun::Runtime&)>& install,
                kelprun::u64 cap) {
  Heard out;
  const test_support::RecompiledRun r = test_support::run_booted(program, [&](kelprun::Runtime& runtime) {
    talvok::install_utility(runtime);
    talvok::install_audio(runtime);
    talvok::start_atrac_service(runtime);
    talvok::UtilityHooks hooks;
    hooks.atrac_set_context_memory = [&runtime](u32 address) { talvok::atrac_set_context_memory(runtime, address); };
    talvok::set_utility_hooks(hooks);
    // Stereo frames come in, so 256 frames append 512 samples.
    talvok::audio_hooks().sound_sink = [&out](const i16* samples, u32 frames) {
      out.stream.insert(out.stream.end(), samples, samples + 2 * frames);
    };
    // Comes last, so the caller can replace a hook set above.
    install(runtime);
  }, cap);
  // The hooks live outside the runtime and hold references to it and to the local out, so they are
  // reset before this function returns.
  talvok::set_decoder_factory({});
  talvok::reset_utility();
  talvok::reset_audio_hooks();
  out.stop = r.stop_reason;
  out.log.resize(r.result.size() / 4);
  std::memcpy(out.log.data(), r.result.data(), out.log.size() * 4);
  return out;
}

std::vector<int> blocks_of(const Heard& r, int ticks) {
  std::vector<int> blocks;
  // The log holds a tick and a commit count per tick, then one end word, which the at + 1 test
  // leaves out. A commit count of 5 gives block 4. The result is indexed by position in the log,
  // not by the printed tick.
  for (std::size_t at = 0; at + 1 < r.log.size() && static_cast<int>(blocks.size()) < ticks; at += 2)
    blocks.push_back(static_cast<int>(r.log[at + 1]) - 1);
  return blocks;
}

std::vector<i32> reference_calls(const std::vector<Step>& steps, const std::vector<int>& blocks) {
  std::vector<i32> calls;
  // Writes the six words of one reference call: block, call, and four arguments filled up with
  // zeros. run_reference() divides by six to get the count.
  const auto call = [&](int block, int which, std::vector<i32> args) {
    calls.push_back(block);
    calls.push_back(which);
    args.resize(4);
    calls.insert(calls.end(), args.begin(), args.end());
  };
  // The voice's state as it carries over from step to step; it decides which calls a later step
  // makes.
  bool keyed = false, paused = false, mono_output = false;
  int channels = 1, index = 0;
  for (const Step& s : steps) {
    // at() throws when the log ended before the step's tick.
    const int b = blocks.at(static_cast<std::size_t>(s.tick));
    switch (s.kind) {
      case kKeyOn:
        channels = s.args[0];
        index = s.args[1];
        call(b, kSetAdsr, {0x80FF, 0x9FC3});
        // A new voice must not inherit a pause, and one that still sounds is keyed off before it
        // is set up again.
        if (paused) call(b, kSetPause, {0});
        paused = false;
        if (keyed) call(b, kKeyOff, {});
        call(b, kSetVoice, {});
        call(b, kKeyOnCall, {});
        keyed = true;
        break;
      case kLevels: {
        // Routing 2 (one channel) feeds both sides, 4 only the left and 5 only the right. For
        // levels 3000 and 3600 at pan 512, phase is 256 and the sines are 1567 and 3784, giving
        // 1147 and 3325. A factor of 4096 keeps these and 1024 makes them 286 and 831.
        const int phase = (s.args[2] >> 1) & 0xfff, routing = channels * 2 + index;
        int l = s.args[0] * pan_sin(phase + 0x600) >> 12, r = s.args[1] * pan_sin(phase + 0x200) >> 12;
        l = routing == 2 || routing == 4 ? l : 0;
        r = routing == 2 || routing == 5 ? r : 0;
        // Mixed after routing, so a voice on one side only comes out at half level on both. A
        // change of output mode shows from the next levels step on.
        if (mono_output) l = r = (l + r) >> 1;
        call(b, kSetVolume, {l * s.args[3] >> 12, r * s.args[3] >> 12, l * s.args[4] >> 12, r * s.args[4] >> 12});
        break;
      }
      case kRelease:
      case kQuickStop:
        if (paused) {
          // The volume goes to zero before the pause is lifted, so the held voice is not heard
          // again ahead of its key-off.
          call(b, kSetVolume, {0, 0, 0, 0});
          call(b, kSetPause, {0});
          call(b, kKeyOff, {});
          paused = false;
        } else {
          // The envelope is changed before the key-off so that the release runs with the new
          // setting; the next key-on sets the usual one again.
          if (s.kind == kQuickStop) call(b, kSetAdsr, {0x80FF, 0x9FE6});
          call(b, kKeyOff, {});
        }
        keyed = false;
        break;
      case kPause:
        // Only a change of state makes a call; pausing a paused voice makes none.
        if ((s.args[0] != 0) != paused) call(b, kSetPause, {s.args[0]});
        paused = s.args[0] != 0;
        break;
      case kPitch:
        call(b, kSetPitch, {s.args[0]});
        break;
      case kOutputMode:
        mono_output = s.args[0] == 0;
        break;
      default:
        break;
    }
  }
  return calls;
}

Heard run_reference(const std::vector<i32>& calls, int blocks, const std::vector<u8>& vag,
                    const std::vector<std::pair<u32, std::vector<u8>>>& placed) {
  return run_heard(sas_reference_program_program(), [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(kVag, vag);
    // Copied after the VAG data and before the program's variables, so a placed block may replace
    // part of the VAG data.
    for (const auto& [address, bytes] : placed) runtime.memory.copy_in(address, bytes);
    runtime.memory.store32(reference::sym_sas_reference_vag, kVag);
    runtime.memory.store32(reference::sym_sas_reference_vag_size, static_cast<u32>(vag.size()));
    runtime.memory.copy_in(reference::sym_sas_reference_calls, bytes_of(calls));
    runtime.memory.store32(reference::sym_sas_reference_count, static_cast<u32>(calls.size() / 6));
    runtime.memory.store32(reference::sym_sas_reference_blocks, static_cast<u32>(blocks));
  });
}

std::vector<i16> from_first_sound(const std::vector<i16>& stream, std::size_t samples, std::size_t from,
                                  std::size_t* at) {
  const auto start = stream.begin() + static_cast<long>(std::min(from, stream.size()));
  const auto first = std::find_if(start, stream.end(), [](i16 v) { return v != 0; });
  // The index counts from the start of the whole stream, not from from, so it can serve as the
  // base of the next search. It equals the stream's size when no sound follows.
  if (at != nullptr) *at = static_cast<std::size_t>(first - stream.begin());
  std::vector<i16> out(first, stream.end());
  // Cuts or fills with silence to exactly the length asked for, so callers can compare by index
  // even when the stream ends early.
  out.resize(samples, 0);
  return out;
}

At3Wave heard_atrac3_wave(u32 frames, u32 fact_samples, u32 first_offset, int loop_start, int loop_end) {
  At3Wave wave;
  for (u32 n = 0; n < frames; ++n) wave.frames.push_back(test_support::atrac3_frame(192, 2, true, n + 1));
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  spec.joint_stereo = 1;
  spec.fact_samples = fact_samples;
  spec.fact_first_offset = first_offset;
  // A negative loop_start means no loop, and loop_end is then ignored.
  if (loop_start >= 0) spec.loop = test_support::WaveLoop{static_cast<u32>(loop_start), static_cast<u32>(loop_end)};
  spec.frames = wave.frames;
  wave.file = test_support::build_atrac_wave(spec);
  return wave;
}

std::vector<i16> layer_samples(const At3Wave& wave, u32 fact_samples) {
  const std::vector<std::vector<i16>> decoded =
      talvok::test::direct_decode({talvok::kCodecAtrac3, 2, 192, 1}, wave.frames);
  std::vector<i16> out;
  // Output of decoded frame 0 is left out, frame 1 gives at most 955 stereo frames and later ones
  // 1024, until fact_samples is reached. With 16 full frames and 14336 samples, frames 1 to 14
  // give 14267 and frame 15 the last 69.
  for (std::size_t f = 1; f < decoded.size() && out.size() < 2u * fact_samples; ++f) {
    const std::size_t take = std::min<std::size_t>({f == 1 ? 2u * 955 : 2u * 1024, decoded[f].size(), 2u * fact_samples - out.size()});
    out.insert(out.end(), decoded[f].begin(), decoded[f].begin() + static_cast<long>(take));
  }
  return out;
}

std::vector<i16> slot_output(const std::vector<i16>& layer, int pitch, std::size_t frames, int volume) {
  const auto sample = [&](std::size_t frame, int side) {
    // Frames past the end read as 0, so the last one fades into silence and the output can run on
    // beyond the wave.
    return 2 * frame + 1 < layer.size() ? static_cast<int>(layer[2 * frame + static_cast<std::size_t>(side)]) : 0;
  };
  std::vector<i16> out;
  for (std::size_t j = 0; j < frames; ++j) {
    // The position is fixed point with 12 fraction bits, so pitch 0x1000 is the original speed. At
    // 0x1800, output frame 1 has i = 1 and f = 0x800, the mean of input frames 1 and 2.
    const std::size_t p = j * static_cast<std::size_t>(pitch), i = p >> 12;
    const int f = static_cast<int>(p & 0xfff);
    for (int side = 0; side < 2; ++side)
      out.push_back(static_cast<i16>(((sample(i, side) * (4096 - f) + sample(i + 1, side) * f) >> 12) * volume >> 12));
  }
  return out;
}

std::vector<i16> ao_test_samples() {
  std::vector<i16> samples(8000);
  // Each value is odd and so not zero: the remainder has the parity of i, and the other terms make
  // the sum odd. Searches for the first sound therefore find the true start of a block. Values run
  // within -9999 to 10001.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<i16>(1 + (i * 977) % 20000 - 10000 + (i % 2));
  return samples;
}

std::vector<i16> ao_written(const std::vector<i16>& samples, int channels, int frames) {
  std::vector<i16> written;
  for (int f = 0; f < frames; ++f) {
    written.push_back(samples[static_cast<std::size_t>(channels * f)]);
    // With one channel both indexes are f, so the sample is doubled to both sides; with two they
    // are 2f and 2f + 1.
    written.push_back(samples[static_cast<std::size_t>(channels * f + channels - 1)]);
  }
  return written;
}

void expect_ao_heard(const std::vector<i16>& heard, const std::vector<i16>& written) {
  // 512 samples are one stereo block of 256 frames. 1000 frames make 2000 samples: 1536 in whole
  // blocks and 464 left over. written must end in a partial block, since the search below expects
  // sound after the whole ones.
  const std::size_t whole = written.size() / 512 * 512, rest_samples = written.size() - whole;
  ASSERT_GE(heard.size(), whole);
  EXPECT_EQ(std::vector<i16>(heard.begin(), heard.begin() + static_cast<long>(whole)),
            std::vector<i16>(written.begin(), written.begin() + static_cast<long>(whole)));
  // Silent blocks may come between the whole blocks and the partial one, so its start is searched
  // for and then checked to lie on a block boundary.
  const auto rest = std::find_if(heard.begin() + static_cast<long>(whole), heard.end(), [](i16 v) { return v != 0; });
  ASSERT_NE(rest, heard.end()) << "the ended slot's last frames";
  const std::size_t at = static_cast<std::size_t>(rest - heard.begin());
  EXPECT_EQ(at % (2 * 256), 0u) << "at a block's start";
  ASSERT_GE(static_cast<std::size_t>(heard.end() - rest), rest_samples);
  EXPECT_EQ(std::vector<i16>(rest, rest + static_cast<long>(rest_samples)),
            std::vector<i16>(written.begin() + static_cast<long>(whole), written.end()));
  EXPECT_EQ(std::count(rest + static_cast<long>(rest_samples), heard.end(), 0),
            heard.end() - (rest + static_cast<long>(rest_samples)))
      << "then silence";
}

}  // namespace zqv_test
