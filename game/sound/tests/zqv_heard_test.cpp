// The zqv library heard: booted guest programs whose output reaches the host's sound sink. A
// SAS voice played through the library's voice commands is compared, sample for sample, with
// the same VAG played by a program that makes the SAS calls itself at the volumes of the pan
// law, each at the output block that carried the library's change; audio-out slots are
// compared with the samples written to them, ATRAC3 slots with what the decoder gave, and all
// of them sounding together with their saturating sum.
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
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/atrac/decoder.h"
#include "talvok/utility/utility.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"
#include "zqv_heard_program_program.h"

namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::u32;
namespace heard = recompiled_zqv_heard_program::symbols;
namespace reference = recompiled_sas_reference_program::symbols;

constexpr u32 kVag = 0x09000000;
enum Kind { kKeyOn, kLevels, kRelease, kQuickStop, kPause, kPitch, kOutputMode, kAoOpen, kAoWrite, kAoTerm, kNestedLock, kAt3Play, kAt3PlayFile };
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
// Samples from a frame's index in its first four bytes: left 1 + (index mod 31) x 1024 +
// position, right its negation, unique over any 31 frames in a row.
class IndexDecoder : public talvok::Decoder {
 public:
  int decode(std::span<const kelprun::u8> frame) override {
    u32 index;
    std::memcpy(&index, frame.data(), 4);
    for (int i = 0; i < 1024; ++i) {
      planes_[0][i] = (static_cast<float>(1 + index % 31 * 1024 + static_cast<u32>(i)) + 0.5f) / 32767.0f;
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

// What an ATRAC3 slot played, beside what the decoder gave its thread, in order.
struct At3Heard {
  Heard run;
  std::vector<int> left, right;
};

// The ATRAC3 file on the test's disc: the file steps' path.
constexpr char kAt3Path[] = "disc0:/PSP_GAME/USRDIR/wave.at3";
constexpr std::size_t kAt3Memory = 0x4000;  // the program's room for the file in memory

// The script `steps` (an ATRAC3 voice started by kAt3Play or kAt3PlayFile on `file`, in memory
// and on a test disc, beside any other sources) over `ticks` ticks; the decode handler notes
// what it gave.
At3Heard run_at3(const std::vector<kelprun::u8>& file, const std::vector<Step>& steps, int ticks,
                 const std::string& text = "zqv-psp-sas-use=0", const std::vector<i16>& samples = {}) {
  test_support::TempDir dir;
  test_support::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/wave.at3", std::string(file.begin(), file.end()));
  const auto image = test_support::write_image(dir.path() / "disc.iso", iso.build());
  At3Heard out;
  static const std::vector<kelprun::u8> vag = test_vag();
  out.run = run_library(text, steps, ticks, vag, samples, [&](kelprun::Runtime& runtime) {
    runtime.set_disc_image_path(image);
    talvok::install_umd(runtime);
    talvok::install_io(runtime);
    if (file.size() <= kAt3Memory)
      runtime.memory.copy_in(heard::sym_zqv_heard_at3, file);
    runtime.memory.store32(heard::sym_zqv_heard_at3_size, static_cast<u32>(file.size()));
    runtime.memory.copy_in(heard::sym_zqv_heard_at3_path, {reinterpret_cast<const kelprun::u8*>(kAt3Path), sizeof kAt3Path});
    // The decoded samples reach the caller's buffer just before its thread resumes, so each
    // call's output is read at the next call.
    const kelprun::HleHandler decode = *runtime.hle_table.find("sceAtrac3plus", 0x6A8C3CD5)->handler;
    kelprun::register_hle(runtime, "sceAtrac3plus", 0x6A8C3CD5,
                          [decode, &out, last = std::pair<u32, u32>{}](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) mutable {
                            for (u32 i = 0; i < last.second; ++i) {
                              out.left.push_back(static_cast<i16>(rt.memory.load16(last.first + 4 * i)));
                              out.right.push_back(static_cast<i16>(rt.memory.load16(last.first + 4 * i + 2)));
                            }
                            const u32 pcm = ctx.a1(), count = ctx.a2();
                            decode(rt, ctx);
                            last = {pcm, rt.memory.load32(count)};
                          });
  }, 20000000);
  talvok::close_disc_image();
  return out;
}

// The heard stream, `frames` long from the first sound on, is the decoded samples from some
// start on at `pitch` by linear interpolation, times the slot's volume (the pan law's middle,
// 2896/4096); the decoded sample the sound started at.
std::size_t expect_decoded_heard(const At3Heard& r, int pitch, std::size_t frames) {
  const std::vector<i16> heard = from_first_sound(r.run.stream, 2 * frames);
  const auto model = [&](std::size_t first, std::size_t j, int side) {
    const std::size_t at = first + (j * static_cast<std::size_t>(pitch) >> 12);
    const int f = static_cast<int>(j * static_cast<std::size_t>(pitch) & 0xfff);
    const std::vector<int>& decoded = side == 0 ? r.left : r.right;
    const int a = decoded[at], b = decoded[at + 1];
    return static_cast<i16>(((a * (4096 - f) + b * f) >> 12) * 2896 >> 12);
  };
  const std::size_t reach = (frames * static_cast<std::size_t>(pitch) >> 12) + 2;
  if (r.left.size() < reach) {
    ADD_FAILURE() << "decoded " << r.left.size() << " of " << reach;
    return 0;
  }
  const auto starts_here = [&](std::size_t at) {
    for (std::size_t j = 0; j < 16; ++j)
      if (model(at, j, 0) != heard[2 * j]) return false;
    return true;
  };
  std::size_t first = 0;
  while (first + reach < r.left.size() && !starts_here(first)) ++first;
  if (!starts_here(first)) {
    ADD_FAILURE() << "no start found for " << heard[0];
    return first;
  }
  if (r.left.size() < first + reach) {
    ADD_FAILURE() << "decoded " << r.left.size() << " of " << first + reach;
    return first;
  }
  for (std::size_t j = 0; j < frames; ++j) {
    if (heard[2 * j] != model(first, j, 0) || heard[2 * j + 1] != model(first, j, 1)) {
      ADD_FAILURE() << "frame " << j << ": " << heard[2 * j] << "," << heard[2 * j + 1] << " against "
                    << model(first, j, 0) << "," << model(first, j, 1);
      break;
    }
  }
  return first;
}

// An ATRAC3 wave from memory at unity pitch and at 0x1800.
TEST_F(ZqvHeardTest, AnAtrac3WaveFromMemoryAtItsPitch) {
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  spec.fact_samples = 1024 * 10;
  spec.frames = test_support::indexed_frames(12, 192);
  const std::vector<kelprun::u8> file = test_support::build_atrac_wave(spec);
  for (const int pitch : {0x1000, 0x1800}) {
    SCOPED_TRACE(pitch);
    const At3Heard r = run_at3(file, {{1, kAt3Play, {66, -1, 0, 0, pitch}}}, 20);
    ASSERT_EQ(r.run.log.at(40), 0xE0Du) << r.run.stop;
    expect_decoded_heard(r, pitch, 256 * 12);
  }
}

}  // namespace

// The same wave from a file of the test's disc, long enough that the slot's stream buffer is
// refilled through the file requests several times: the decoder is given every frame in
// order, and the slot plays what it gave.
TEST_F(ZqvHeardTest, AnAtrac3WaveFromAFileAtItsPitch) {
  constexpr u32 kFrames = 64;
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  // The samples the frames hold past the decoder's delay and the first frame, which the
  // set-up counts: a larger count is a file whose sizes disagree.
  spec.fact_samples = 1024 * (kFrames - 2);
  spec.frames = test_support::indexed_frames(kFrames, 192);
  const std::vector<kelprun::u8> file = test_support::build_atrac_wave(spec);
  ASSERT_GT(file.size(), 8192u) << "more than the slot's stream buffer";
  for (const int pitch : {0x1000, 0x1800}) {
    SCOPED_TRACE(pitch);
    const int ticks = 1024 * kFrames * 0x1000 / pitch / 256 + 8;
    const At3Heard r = run_at3(file, {{1, kAt3PlayFile, {66, -1, 0, 0, pitch}}}, ticks);
    ASSERT_EQ(r.run.log.at(2 * ticks), 0xE0Du) << r.run.stop;
    const std::size_t frames = (1024 * (kFrames - 3)) * 0x1000 / pitch;
    const std::size_t first = expect_decoded_heard(r, pitch, frames);
    EXPECT_LT(first, 1024u) << "from the first frame";
    // The decoder was given the file's frames in order from the second on (the set-up decodes
    // the first away), none left out or repeated: the frame indices it decoded.
    std::vector<u32> indices;
    for (const int v : r.left)
      if (indices.empty() || indices.back() != static_cast<u32>(v - 1) / 1024) indices.push_back(static_cast<u32>(v - 1) / 1024);
    std::vector<u32> expected;
    for (u32 n = 1; n < kFrames && expected.size() < indices.size(); ++n) expected.push_back(n % 31);
    EXPECT_EQ(indices, expected);
    EXPECT_GE(indices.size(), kFrames - 2u);
  }
}

// The frame indices the decoder produced, in order, each run of one frame counted once.
std::vector<u32> decoded_frames(const At3Heard& r) {
  std::vector<u32> indices;
  for (const int v : r.left) {
    const u32 index = static_cast<u32>(v - 1) / 1024;
    if (indices.empty() || indices.back() != index) indices.push_back(index);
  }
  return indices;
}

// A start position, no loop, an endless loop and one loop, from memory and from the file: the
// frames decoded follow the wave's loop (from frame 9 to the last by its samples; the slot
// gives the decoder no second buffer, so its loops run to the file's end) as asked, and the
// slot plays what was decoded.
TEST_F(ZqvHeardTest, AnAtrac3WaveStartsWhereAskedAndLoopsAsAsked) {
  constexpr u32 kFrames = 64;
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  spec.fact_samples = 1024 * (kFrames - 2);
  spec.fact_first_offset = 1024;  // stated, so that a loop may end at the last sample
  spec.loop = test_support::WaveLoop{10000, 1024 * (kFrames - 1) - 1};
  spec.frames = test_support::indexed_frames(kFrames, 192);
  const std::vector<kelprun::u8> file = test_support::build_atrac_wave(spec);
  ASSERT_LE(file.size(), kAt3Memory);
  // The frames in order from `from` to the last, through the loop `loops` times (-1 endless).
  const auto frames = [](u32 from, int loops) {
    std::vector<u32> out;
    for (u32 n = from; n < kFrames && out.size() < 200; ++n) {
      out.push_back(n % 31);
      if (n == kFrames - 1 && loops != 0) {
        n = 8;
        if (loops > 0) --loops;
      }
    }
    return out;
  };
  struct Case {
    const char* name;
    i32 loop_start, loop_count, start;
    int ticks;
    std::vector<u32> expected;
  };
  const std::vector<Case> cases = {
      {"no loop", -1, 0, 0, 270, frames(1, 0)},
      {"one loop", 0, 1, 0, 500, frames(1, 1)},
      {"endless", 0, 0, 0, 300, frames(1, -1)},
      {"start", -1, 0, 30000, 150, frames((30000 + 1093) / 1024, 0)},
  };
  for (const int kind : {kAt3Play, kAt3PlayFile}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (kind == kAt3Play ? " from memory" : " from the file"));
      const At3Heard r = run_at3(file, {{1, kind, {66, c.loop_start, c.loop_count, c.start, 0x1000}}}, c.ticks);
      ASSERT_EQ(r.run.log.at(2 * c.ticks), 0xE0Du) << r.run.stop;
      const std::vector<u32> seen = decoded_frames(r);
      const bool endless = c.loop_start >= 0 && c.loop_count == 0;
      ASSERT_GE(seen.size(), endless ? 70u : c.expected.size() - 1) << "decoded far enough";
      EXPECT_EQ(seen, std::vector<u32>(c.expected.begin(), c.expected.begin() + static_cast<long>(std::min(seen.size(), c.expected.size()))));
      const std::size_t heard = static_cast<std::size_t>(std::count_if(r.run.stream.begin(), r.run.stream.end(), [](i16 v) { return v != 0; })) / 2;
      expect_decoded_heard(r, 0x1000, std::min(heard, r.left.size()) - 2048);
    }
  }
}

// All sources at once: an ATRAC3 slot, a stereo audio-out slot and a SAS voice sounding
// together, and each alone in a run of the same script without the others. The output adds
// the ATRAC3 slots first and the audio-out slots over them, each saturating to 16 bits, and
// the SAS core mixes over that: every heard sample is that sum of the three alone. Loud
// levels saturate the first sum where the SAS voice then pulls it back, which a single clamp
// of the total would not give.
TEST_F(ZqvHeardTest, AllSourcesAtOnceAreTheirSaturatingSumInTheOutputOrder) {
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 192;
  spec.fact_samples = 1024 * 10;
  spec.frames = test_support::indexed_frames(12, 192);
  const std::vector<kelprun::u8> file = test_support::build_atrac_wave(spec);
  constexpr int kTicks = 34, kAoFrames = 3000;
  const auto saturate = [](int v) { return std::clamp(v, -32768, 32767); };
  struct Case {
    const char* name;
    int ao_amplitude, sas_level;
    bool saturates;
  } cases[] = {{"within range", 3000, 1200, false}, {"saturating", 30000, 4096, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<i16> samples(2 * kAoFrames);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<i16>(c.ao_amplitude * (static_cast<int>(i * 37 % 201) - 100) / 100);
    const std::vector<Step> at3 = {{1, kAt3Play, {66, -1, 0, 0, 0x1000}}};
    const std::vector<Step> ao = {{1, kAoOpen, {2}}, {2, kAoWrite, {0, 4 * kAoFrames}}, {20, kAoTerm, {}}};
    const std::vector<Step> sas = {{2, kKeyOn, {1, 0}}, {2, kLevels, {c.sas_level, c.sas_level, 0, 4096, 0}}, {24, kRelease, {}}};
    const auto heard = [&](const std::vector<std::vector<Step>>& sources) {
      std::vector<Step> script;
      for (const std::vector<Step>& s : sources) script.insert(script.end(), s.begin(), s.end());
      std::stable_sort(script.begin(), script.end(), [](const Step& a, const Step& b) { return a.tick < b.tick; });
      At3Heard r = run_at3(file, script, kTicks, "", samples);
      EXPECT_NE(std::find(r.run.log.begin(), r.run.log.end(), 0xE0Du), r.run.log.end()) << r.run.stop;
      return r.run.stream;
    };
    const std::vector<i16> all = heard({at3, ao, sas}), a = heard({at3}), o = heard({ao}), v = heard({sas});
    const std::size_t length = std::min({all.size(), a.size(), o.size(), v.size()});
    ASSERT_GE(length, 2u * 256 * 30);
    std::size_t together = 0, ordered = 0, clamped = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const int first = saturate(a[i] + o[i]), total = a[i] + o[i] + v[i];
      ASSERT_EQ(all[i], saturate(first + v[i])) << "sample " << i << ": " << a[i] << " + " << o[i] << " + " << v[i];
      together += a[i] != 0 && o[i] != 0 && v[i] != 0;
      clamped += total != saturate(total);
      ordered += saturate(first + v[i]) != saturate(total);
    }
    EXPECT_GE(together, 2u * 256 * 8) << "the three sound together";
    EXPECT_EQ(clamped > 0, c.saturates);
    EXPECT_EQ(ordered > 0, c.saturates) << "the order of the sum tells";
  }
}
