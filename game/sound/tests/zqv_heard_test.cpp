// The zqv library heard: booted guest programs whose output reaches the host's sound sink. A
// SAS voice played through the library's voice commands is compared, sample for sample, with
// the same VAG played by a program that makes the SAS calls itself at the volumes of the pan
// law, each at the output block that carried the library's change; audio-out slots are
// compared with the samples written to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kelprun/hle.h"
#include "sas_reference_program_program.h"
#include "support/atrac_wave_builder.h"
#include "support/booted_run.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/atrac/decoder.h"
#include "talvok/utility/utility.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "zqv_heard_program_program.h"

namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::u32;
namespace heard = recompiled_zqv_heard_program::symbols;
namespace reference = recompiled_sas_reference_program::symbols;

constexpr u32 kVag = 0x09000000;
enum Kind { kKeyOn, kLevels, kRelease, kQuickStop, kPause, kPitch, kOutputMode, kAoOpen, kAoWrite, kAoTerm, kNestedLock, kAt3Play };
enum Call { kSetVoice, kKeyOnCall, kKeyOff, kSetVolume, kSetPitch, kSetAdsr, kSetPause };

struct Step {
  int tick, kind;
  std::vector<i32> args;
};

struct Heard {
  std::vector<u32> log;
  std::vector<i16> stream;  // everything the sink was given, stereo
  std::string stop;
};

std::vector<kelprun::u8> test_vag() {
  std::vector<i16> tone;
  for (u32 i = 0; i < 28 * 300; ++i)
    tone.push_back(static_cast<i16>(11000 * std::sin(i * 0.031) + 5000 * std::sin(i * 0.17)));
  return test_support::encode_vag(tone);
}

void put_words(kelprun::Runtime& runtime, u32 address, const std::vector<i32>& words) {
  runtime.memory.copy_in(address, {reinterpret_cast<const kelprun::u8*>(words.data()), words.size() * 4});
}

// A run stops when its program ends, or at the cap, which a program whose main thread never
// returns reaches while its output thread plays on.
// Samples from a frame's index in its first four bytes: left 1 + index x 1024 + position,
// right its negation, unique over the test's files.
class IndexDecoder : public talvok::Decoder {
 public:
  int decode(std::span<const kelprun::u8> frame) override {
    u32 index;
    std::memcpy(&index, frame.data(), 4);
    for (int i = 0; i < 1024; ++i) {
      planes_[0][i] = (static_cast<float>(1 + index * 1024 + static_cast<u32>(i)) + 0.5f) / 32767.0f;
      planes_[1][i] = -planes_[0][i];
    }
    return 1024;
  }
  const float* plane(int channel) const override { return planes_[channel]; }
  kelprun::i32 channels() const override { return 2; }

 private:
  float planes_[2][1024] = {};
};

template <typename Install>
Heard run(const test_support::RecompiledProgram& program, Install install, kelprun::u64 cap = 5000000) {
  Heard out;
  const test_support::RecompiledRun r = test_support::run_booted(program, [&](kelprun::Runtime& runtime) {
    talvok::install_utility(runtime);
    talvok::install_audio(runtime);
    talvok::start_atrac_service(runtime);
    talvok::set_decoder_factory([](const talvok::DecoderParams&) { return std::make_unique<IndexDecoder>(); });
    talvok::UtilityHooks hooks;
    hooks.atrac_set_context_memory = [&runtime](u32 address) { talvok::atrac_set_context_memory(runtime, address); };
    talvok::set_utility_hooks(hooks);
    talvok::audio_hooks().sound_sink = [&out](const i16* samples, u32 frames) {
      out.stream.insert(out.stream.end(), samples, samples + 2 * frames);
    };
    install(runtime);
  }, cap);
  talvok::set_decoder_factory({});
  talvok::reset_utility();
  talvok::reset_audio_hooks();
  out.stop = r.stop_reason;
  out.log.resize(r.result.size() / 4);
  std::memcpy(out.log.data(), r.result.data(), out.log.size() * 4);
  return out;
}

Heard run_library(const std::string& text, const std::vector<Step>& steps, int ticks,
                const std::vector<kelprun::u8>& vag, const std::vector<i16>& samples = {},
                const std::function<void(kelprun::Runtime&)>& extra = {}, kelprun::u64 cap = 5000000) {
  return run(zqv_heard_program_program(), [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(heard::sym_zqv_heard_text, {reinterpret_cast<const kelprun::u8*>(text.c_str()), text.size() + 1});
    runtime.memory.copy_in(kVag, vag);
    runtime.memory.store32(heard::sym_zqv_heard_vag, kVag);
    runtime.memory.store32(heard::sym_zqv_heard_vag_size, static_cast<u32>(vag.size()));
    std::vector<i32> script;
    for (const Step& s : steps) {
      script.push_back(s.tick);
      script.push_back(s.kind);
      for (int n = 0; n < 5; ++n) script.push_back(n < static_cast<int>(s.args.size()) ? s.args[n] : 0);
    }
    put_words(runtime, heard::sym_zqv_heard_script, script);
    runtime.memory.store32(heard::sym_zqv_heard_steps, static_cast<u32>(steps.size()));
    runtime.memory.store32(heard::sym_zqv_heard_ticks, static_cast<u32>(ticks));
    runtime.memory.copy_in(heard::sym_zqv_heard_samples, {reinterpret_cast<const kelprun::u8*>(samples.data()), samples.size() * 2});
    if (extra) extra(runtime);
  }, cap);
}

// The block each tick's changes were played in: the commit's generation less one.
std::vector<int> blocks_of(const Heard& r, int ticks) {
  std::vector<int> blocks;
  for (std::size_t at = 0; at + 1 < r.log.size() && static_cast<int>(blocks.size()) < ticks; at += 2)
    blocks.push_back(static_cast<int>(r.log[at + 1]) - 1);
  return blocks;
}

// The pan law as the library states it, with its quarter-wave table.
int pan_sin(int x) {
  x &= 0xfff;
  const auto entry = [](int i) { return static_cast<int>(std::floor(4096.0 * std::sin(i * M_PI / 256.0))); };
  const int i = (x & 0x3ff) >> 3, f = x & 7;
  const int d = (x & 0x400) != 0 ? entry(128 - i) : entry(i);
  const int next = (x & 0x400) != 0 ? entry(127 - i) : entry(i + 1);
  const int v = d + ((next - d) * f >> 3);
  return (x & 0x800) != 0 ? -v : v;
}

// The SAS calls the library's mixer makes for the steps, each at the block that carried it.
std::vector<i32> reference_calls(const std::vector<Step>& steps, const std::vector<int>& blocks) {
  std::vector<i32> calls;
  const auto call = [&](int block, int which, std::vector<i32> args) {
    calls.push_back(block);
    calls.push_back(which);
    args.resize(4);
    calls.insert(calls.end(), args.begin(), args.end());
  };
  bool keyed = false, paused = false, mono_output = false;
  int channels = 1, index = 0;
  for (const Step& s : steps) {
    const int b = blocks.at(static_cast<std::size_t>(s.tick));
    switch (s.kind) {
      case kKeyOn:
        channels = s.args[0];
        index = s.args[1];
        call(b, kSetAdsr, {0x80FF, 0x9FC3});
        if (paused) call(b, kSetPause, {0});
        paused = false;
        if (keyed) call(b, kKeyOff, {});
        call(b, kSetVoice, {});
        call(b, kKeyOnCall, {});
        keyed = true;
        break;
      case kLevels: {
        const int phase = (s.args[2] >> 1) & 0xfff, routing = channels * 2 + index;
        int l = s.args[0] * pan_sin(phase + 0x600) >> 12, r = s.args[1] * pan_sin(phase + 0x200) >> 12;
        l = routing == 2 || routing == 4 ? l : 0;
        r = routing == 2 || routing == 5 ? r : 0;
        if (mono_output) l = r = (l + r) >> 1;
        call(b, kSetVolume, {l * s.args[3] >> 12, r * s.args[3] >> 12, l * s.args[4] >> 12, r * s.args[4] >> 12});
        break;
      }
      case kRelease:
      case kQuickStop:
        if (paused) {
          call(b, kSetVolume, {0, 0, 0, 0});
          call(b, kSetPause, {0});
          call(b, kKeyOff, {});
          paused = false;
        } else {
          if (s.kind == kQuickStop) call(b, kSetAdsr, {0x80FF, 0x9FE6});
          call(b, kKeyOff, {});
        }
        keyed = false;
        break;
      case kPause:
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

Heard run_reference(const std::vector<i32>& calls, int blocks, const std::vector<kelprun::u8>& vag) {
  return run(sas_reference_program_program(), [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(kVag, vag);
    runtime.memory.store32(reference::sym_sas_reference_vag, kVag);
    runtime.memory.store32(reference::sym_sas_reference_vag_size, static_cast<u32>(vag.size()));
    put_words(runtime, reference::sym_sas_reference_calls, calls);
    runtime.memory.store32(reference::sym_sas_reference_count, static_cast<u32>(calls.size() / 6));
    runtime.memory.store32(reference::sym_sas_reference_blocks, static_cast<u32>(blocks));
  });
}

// The stream from its first sound on, `samples` long (silence past its end).
std::vector<i16> from_first_sound(const std::vector<i16>& stream, std::size_t samples) {
  const auto first = std::find_if(stream.begin(), stream.end(), [](i16 v) { return v != 0; });
  std::vector<i16> out(first, stream.end());
  out.resize(samples, 0);
  return out;
}

class ZqvHeardTest : public ::testing::Test {
 protected:
  // The library's run and its reference: the same sound from the first sample on.
  void expect_heard(const std::string& text, const std::vector<Step>& steps, int ticks) {
    const Heard library = run_library(text, steps, ticks, vag);
    ASSERT_EQ(library.log.size() >= 2u * ticks + 1, true) << library.stop;
    ASSERT_EQ(library.log[2 * ticks], 0xE0Du) << library.stop;
    const std::vector<int> blocks = blocks_of(library, ticks);
    const Heard ref = run_reference(reference_calls(steps, blocks), blocks.back() + 40, vag);
    ASSERT_EQ(ref.log.at(0), 0xE0Du) << ref.stop;
    const std::size_t length = 2 * 256 * 30;
    const std::vector<i16> heard = from_first_sound(library.stream, length);
    const std::vector<i16> expected = from_first_sound(ref.stream, length);
    ASSERT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<long>(length)) << "the reference is heard";
    for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(heard[i], expected[i]) << "sample " << i;
  }
  const std::vector<kelprun::u8> vag = test_vag();
};

// Pans 0, fully right and left, rear; a mono wave, each channel of a stereo wave; the mono
// output mode, which averages after routing.
TEST_F(ZqvHeardTest, ASasVoiceFollowsThePanLawAndTheRouting) {
  struct Case {
    int pan, channels, index, mode;
  } cases[] = {{0, 1, 0, 1}, {1024, 1, 0, 1}, {-1024, 1, 0, 1}, {2048, 1, 0, 1},
               {512, 2, 0, 1}, {512, 2, 1, 1}, {-300, 2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pan " << c.pan << " " << c.channels << "/" << c.index << " mode " << c.mode);
    expect_heard("", {{1, kOutputMode, {c.mode}}, {2, kKeyOn, {c.channels, c.index}},
                      {2, kLevels, {3000, 3600, c.pan, 4096, 1024}}, {20, kRelease, {}}}, 30);
  }
}

// Release, quick stop (its short envelope), pause and resume, a release while paused; a
// pitch change.
TEST_F(ZqvHeardTest, ReleaseQuickStopAndPauseSoundAsTheirCalls) {
  const std::vector<std::vector<Step>> scripts = {
      {{1, kKeyOn, {1, 0}}, {1, kLevels, {4096, 4096, 0, 4096, 0}}, {12, kQuickStop, {}}},
      {{1, kKeyOn, {1, 0}}, {1, kLevels, {4096, 4096, 0, 4096, 0}}, {6, kPause, {1}}, {10, kPause, {0}},
       {14, kPitch, {0x1800}}, {18, kRelease, {}}},
      {{1, kKeyOn, {1, 0}}, {1, kLevels, {4096, 4096, 400, 4096, 0}}, {6, kPause, {1}}, {9, kRelease, {}},
       {12, kKeyOn, {1, 0}}},
  };
  for (std::size_t n = 0; n < scripts.size(); ++n) {
    SCOPED_TRACE(n);
    expect_heard("", scripts[n], 26);
  }
}

// The same sound whatever the lock kind, through the wave library's channel, and after a
// refused simple-audio reservation.
TEST_F(ZqvHeardTest, TheSameSoundUnderEveryLockKindAndOutput) {
  const std::vector<Step> script = {{1, kKeyOn, {1, 0}}, {1, kLevels, {3500, 3500, 200, 4096, 0}}, {10, kRelease, {}}};
  for (const char* text : {"zqv-psp-di-sema=0", "zqv-psp-di-sema=1", "zqv-psp-di-sema=2", "zqv-psp-out-mode=0"}) {
    SCOPED_TRACE(text);
    expect_heard(text, script, 18);
  }
  const Heard refused = run_library("", script, 18, vag, {}, [](kelprun::Runtime& runtime) {
    kelprun::register_hle(runtime, "sceAudio", 0x01562BA3, [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
      ctx.v0() = 0x80260001;
    });
  });
  const Heard simple = run_library("", script, 18, vag);
  ASSERT_EQ(refused.log.at(2 * 18), 0xE0Du) << refused.stop;
  const std::size_t length = 2 * 256 * 16;
  EXPECT_EQ(from_first_sound(refused.stream, length), from_first_sound(simple.stream, length));
}

TEST_F(ZqvHeardTest, ANestedSemaphoreLockNeverReturns) {
  const Heard nested = run_library("zqv-psp-di-sema=1", {{3, kNestedLock, {}}}, 6, vag, {}, {}, 300000);
  EXPECT_EQ(nested.log.size() >= 6u && nested.log[4] == 2u, true) << "ticks before it ran";
  EXPECT_EQ(std::find(nested.log.begin(), nested.log.end(), 0xE0Du), nested.log.end());
  const Heard interrupts = run_library("zqv-psp-di-sema=0", {{3, kNestedLock, {}}}, 6, vag);
  EXPECT_EQ(interrupts.log.at(12), 0xE0Du) << "interrupt locks nest";
}

TEST_F(ZqvHeardTest, NothingActiveIsSilence) {
  const Heard idle = run_library("", {}, 20, vag);
  ASSERT_EQ(idle.log.at(40), 0xE0Du) << idle.stop;
  EXPECT_GE(idle.stream.size(), 2u * 256 * 15);
  EXPECT_EQ(std::count(idle.stream.begin(), idle.stream.end(), 0), static_cast<long>(idle.stream.size()));
}

// Audio-out slots: a stereo and a mono slot's samples as written (mono to both sides). A slot
// holding less than a block plays nothing until its writer ends it; then the rest plays at
// the start of a block whose remainder is silence.
TEST_F(ZqvHeardTest, AudioOutSlotsPlayWhatIsWritten) {
  std::vector<i16> samples(8000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<i16>(1 + (i * 977) % 20000 - 10000 + (i % 2));
  for (const int channels : {2, 1}) {
    SCOPED_TRACE(channels);
    const int frames = 1000;  // three blocks and 232 frames
    const int bytes = frames * 2 * channels;
    const Heard r = run_library("zqv-psp-sas-use=0", {{1, kAoOpen, {channels}}, {2, kAoWrite, {0, bytes}}, {8, kAoTerm, {}}},
                                16, vag, samples);
    ASSERT_EQ(r.log.at(1 + 2 * 16), 0xE0Du) << r.stop;
    EXPECT_EQ(r.log.at(4), u32(bytes)) << "the write took it all";
    std::vector<i16> written;
    for (int f = 0; f < frames; ++f) {
      written.push_back(samples[channels * f]);
      written.push_back(samples[channels * f + channels - 1]);
    }
    const std::vector<i16> heard = from_first_sound(r.stream, 2 * 256 * 16);
    const std::vector<i16> blocks(written.begin(), written.begin() + 2 * 768);
    EXPECT_EQ(std::vector<i16>(heard.begin(), heard.begin() + 2 * 768), blocks);
    const auto rest = std::find_if(heard.begin() + 2 * 768, heard.end(), [](i16 v) { return v != 0; });
    ASSERT_NE(rest, heard.end()) << "the ended slot's last frames";
    const std::size_t at = static_cast<std::size_t>(rest - heard.begin());
    EXPECT_EQ(at % (2 * 256), 0u) << "at a block's start";
    EXPECT_EQ(std::vector<i16>(rest, rest + 2 * 232), std::vector<i16>(written.begin() + 2 * 768, written.end()));
    EXPECT_EQ(std::count(rest + 2 * 232, heard.end(), 0), heard.end() - (rest + 2 * 232)) << "then silence";
  }
}

// An ATRAC3 wave from memory: what the decoder gave the slot's thread, in order, times the
// slot's volume (the pan law's middle, 2896/4096), at unity pitch and at 0x1800 by linear
// interpolation.
TEST_F(ZqvHeardTest, AnAtrac3WaveFromMemoryAtItsPitch) {
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  spec.fact_samples = 1024 * 10;
  spec.frames = test_support::indexed_frames(12, 192);
  const std::vector<kelprun::u8> file = test_support::build_atrac_wave(spec);
  for (const int pitch : {0x1000, 0x1800}) {
    SCOPED_TRACE(pitch);
    std::vector<int> left, right;  // every decoded frame's samples, as the thread got them
    const Heard r = run_library("zqv-psp-sas-use=0", {{1, kAt3Play, {66, -1, 0, 0, pitch}}}, 20, vag, {},
                                [&](kelprun::Runtime& runtime) {
                                  runtime.memory.copy_in(heard::sym_zqv_heard_at3, file);
                                  runtime.memory.store32(heard::sym_zqv_heard_at3_size, static_cast<u32>(file.size()));
                                  const kelprun::HleHandler decode = *runtime.hle_table.find("sceAtrac3plus", 0x6A8C3CD5)->handler;
                                  kelprun::register_hle(runtime, "sceAtrac3plus", 0x6A8C3CD5,
                                                        [decode, &left, &right](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                                                          const u32 out = ctx.a1(), count = ctx.a2();
                                                          decode(rt, ctx);
                                                          for (u32 i = 0; i < rt.memory.load32(count); ++i) {
                                                            left.push_back(static_cast<i16>(rt.memory.load16(out + 4 * i)));
                                                            right.push_back(static_cast<i16>(rt.memory.load16(out + 4 * i + 2)));
                                                          }
                                                        });
                                });
    ASSERT_EQ(r.log.at(40), 0xE0Du) << r.stop;
    ASSERT_GT(left.size(), 4096u);
    const std::vector<i16> heard = from_first_sound(r.stream, 2 * 256 * 12);
    // The frame heard j-th when the sound starts at decoded sample `first`.
    const auto model = [&](std::size_t first, std::size_t j, int side) {
      const std::size_t at = first + (j * static_cast<std::size_t>(pitch) >> 12);
      const int f = static_cast<int>(j * static_cast<std::size_t>(pitch) & 0xfff);
      const std::vector<int>& decoded = side == 0 ? left : right;
      const int a = decoded[at], b = decoded[at + 1];
      return static_cast<i16>(((a * (4096 - f) + b * f) >> 12) * 2896 >> 12);
    };
    std::size_t first = 0;
    const auto starts_here = [&](std::size_t at) {
      for (std::size_t j = 0; j < 16; ++j)
        if (model(at, j, 0) != heard[2 * j]) return false;
      return true;
    };
    while (first + 4096 < left.size() && !starts_here(first)) ++first;
    ASSERT_TRUE(starts_here(first)) << heard[0];
    ASSERT_GT(left.size(), first + (heard.size() / 2 * static_cast<std::size_t>(pitch) >> 12) + 1) << "decoded far enough";
    for (std::size_t j = 0; j < heard.size() / 2; ++j) {
      ASSERT_EQ(heard[2 * j], model(first, j, 0)) << "frame " << j;
      ASSERT_EQ(heard[2 * j + 1], model(first, j, 1)) << "frame " << j;
    }
  }
}

}  // namespace
