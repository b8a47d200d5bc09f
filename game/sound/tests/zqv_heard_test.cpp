// The zqv library heard: booted guest programs whose output reaches the host's sound sink. A
// SAS voice played through the library's voice commands is compared, sample for sample, with
// the same VAG played by a program that makes the SAS calls itself at the volumes of the pan
// law, each at the output block that carried the library's change; audio-out slots are
// compared with the samples written to them, ATRAC3 slots with libavcodec's decode of the
// same frames, and all of them sounding together with their saturating sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "direct_decode.h"
#include "kelprun/hle.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/atrac/decoder.h"
#include "talvok/io/disc_state.h"
#include "zqv_heard_program_program.h"
#include "zqv_heard_support.h"

namespace {

using namespace zqv_test;
namespace heard = recompiled_zqv_heard_program::symbols;

Heard run_library(const std::string& text, const std::vector<Step>& steps, int ticks,
                  const std::vector<kelprun::u8>& vag, const std::vector<i16>& samples = {},
                  const std::function<void(kelprun::Runtime&)>& extra = {}, kelprun::u64 cap = 5000000) {
  const GuestWrites input = heard_input(text, steps, ticks, vag, samples);
  return run_heard(zqv_heard_program_program(), [&](kelprun::Runtime& runtime) {
    input.apply(runtime.memory);
    if (extra) extra(runtime);
  }, cap);
}

class ZqvHeardTest : public ::testing::Test {
 protected:
  // The library's run and its reference: the same sound from the first sample on.
  void expect_heard(const std::string& text, const std::vector<Step>& steps, int ticks) {
    const Heard library = run_library(text, steps, ticks, vag);
    ASSERT_EQ(library.log.size() >= 2u * ticks + 1, true) << library.stop;
    ASSERT_EQ(library.log[2 * ticks], kHeardEnd) << library.stop;
    const std::vector<int> blocks = blocks_of(library, ticks);
    const Heard ref = run_reference(reference_calls(steps, blocks), blocks.back() + 40, vag);
    ASSERT_EQ(ref.log.at(0), kHeardEnd) << ref.stop;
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
  ASSERT_EQ(refused.log.at(2 * 18), kHeardEnd) << refused.stop;
  const std::size_t length = 2 * 256 * 16;
  EXPECT_EQ(from_first_sound(refused.stream, length), from_first_sound(simple.stream, length));
}

TEST_F(ZqvHeardTest, ANestedSemaphoreLockNeverReturns) {
  const Heard nested = run_library("zqv-psp-di-sema=1", {{3, kNestedLock, {}}}, 6, vag, {}, {}, 300000);
  EXPECT_EQ(nested.log.size() >= 6u && nested.log[4] == 2u, true) << "ticks before it ran";
  EXPECT_EQ(std::find(nested.log.begin(), nested.log.end(), kHeardEnd), nested.log.end());
  const Heard interrupts = run_library("zqv-psp-di-sema=0", {{3, kNestedLock, {}}}, 6, vag);
  EXPECT_EQ(interrupts.log.at(12), kHeardEnd) << "interrupt locks nest";
}

TEST_F(ZqvHeardTest, NothingActiveIsSilence) {
  const Heard idle = run_library("", {}, 20, vag);
  ASSERT_EQ(idle.log.at(40), kHeardEnd) << idle.stop;
  EXPECT_GE(idle.stream.size(), 2u * 256 * 15);
  EXPECT_EQ(std::count(idle.stream.begin(), idle.stream.end(), 0), static_cast<long>(idle.stream.size()));
}

// Audio-out slots: a stereo and a mono slot's samples as written (mono to both sides). A slot
// holding less than a block plays nothing until its writer ends it; then the rest plays at
// the start of a block whose remainder is silence.
TEST_F(ZqvHeardTest, AudioOutSlotsPlayWhatIsWritten) {
  const std::vector<i16> samples = ao_test_samples();
  for (const int channels : {2, 1}) {
    SCOPED_TRACE(channels);
    const int frames = 1000;  // three blocks and 232 frames
    const int bytes = frames * 2 * channels;
    const Heard r = run_library("zqv-psp-sas-use=0", {{1, kAoOpen, {channels}}, {2, kAoWrite, {0, bytes}}, {8, kAoTerm, {}}},
                                16, vag, samples);
    ASSERT_EQ(r.log.at(1 + 2 * 16), kHeardEnd) << r.stop;
    EXPECT_EQ(r.log.at(4), u32(bytes)) << "the write took it all";
    expect_ao_heard(from_first_sound(r.stream, 2 * 256 * 16), ao_written(samples, channels, frames));
  }
}

// The frames libavcodec's decoders were given by the ATRAC layer, each decoder apart, and the
// decode calls that handed samples out: the decoder, its frame and the samples handed out.
struct Fed {
  talvok::DecoderParams params;
  std::vector<std::vector<u8>> frames;
};
struct HandedOut {
  std::size_t decoder, frame;
  u32 samples;
};
struct At3Heard {
  Heard run;
  std::vector<Fed> fed;
  std::vector<HandedOut> handed;
};

// libavcodec's decoder as the layer makes it, noting every frame it is given.
class NotingDecoder : public talvok::Decoder {
 public:
  NotingDecoder(std::unique_ptr<talvok::Decoder> real, std::vector<Fed>& fed)
      : real_(std::move(real)), fed_(fed), index_(fed.size() - 1) {}
  int decode(std::span<const u8> frame) override {
    fed_[index_].frames.emplace_back(frame.begin(), frame.end());
    return real_->decode(frame);
  }
  const float* plane(int channel) const override { return real_->plane(channel); }
  kelprun::i32 channels() const override { return real_->channels(); }

 private:
  std::unique_ptr<talvok::Decoder> real_;
  std::vector<Fed>& fed_;
  std::size_t index_;
};

constexpr std::size_t kAt3Memory = 0x4000;  // the program's room for the file in memory

// The script `steps` (an ATRAC3 voice started by kAt3Play or kAt3PlayFile on `file`, in memory
// and on a test disc, beside any other sources) over `ticks` ticks, on libavcodec's decoders.
At3Heard run_at3(const std::vector<u8>& file, const std::vector<Step>& steps, int ticks,
                 const std::string& text = "zqv-psp-sas-use=0", const std::vector<i16>& samples = {}) {
  test_support::TempDir dir;
  test_support::IsoWriter iso;
  iso.add_file(kAt3DiscFile, std::string(file.begin(), file.end()));
  const auto image = test_support::write_image(dir.path() / "disc.iso", iso.build());
  At3Heard out;
  static const std::vector<u8> vag = test_vag();
  out.run = run_library(text, steps, ticks, vag, samples, [&](kelprun::Runtime& runtime) {
    test_support::install_disc(runtime, image);
    if (file.size() <= kAt3Memory) runtime.memory.copy_in(heard::sym_zqv_heard_at3, file);
    runtime.memory.store32(heard::sym_zqv_heard_at3_size, static_cast<u32>(file.size()));
    runtime.memory.copy_in(heard::sym_zqv_heard_at3_path, {reinterpret_cast<const u8*>(kAt3Path), sizeof kAt3Path});
    talvok::set_decoder_factory([&out](const talvok::DecoderParams& params) -> std::unique_ptr<talvok::Decoder> {
      std::unique_ptr<talvok::Decoder> real = talvok::create_libav_decoder(params);
      if (!real) return nullptr;
      out.fed.push_back({params, {}});
      return std::make_unique<NotingDecoder>(std::move(real), out.fed);
    });
    // The count is written before the calling thread waits out the decode, whose end may run
    // another thread on the context: only memory is read after the call.
    const kelprun::HleHandler decode = *runtime.hle_table.find("sceAtrac3plus", 0x6A8C3CD5)->handler;
    kelprun::register_hle(runtime, "sceAtrac3plus", 0x6A8C3CD5,
                          [decode, &out](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                            const u32 count = ctx.a2();
                            decode(rt, ctx);
                            const u32 samples = rt.memory.in_range(count, 4) ? rt.memory.load32(count) : 0;
                            if (samples != 0 && !out.fed.empty() && !out.fed.back().frames.empty())
                              out.handed.push_back({out.fed.size() - 1, out.fed.back().frames.size() - 1, samples});
                          });
  }, 20000000);
  talvok::close_disc_image();
  return out;
}

// The samples the slot's decodes handed out, as libavcodec called directly decodes the frames
// each decoder was given.
std::vector<i16> handed_out(const At3Heard& r) {
  std::vector<std::vector<std::vector<i16>>> decoded;
  for (const Fed& f : r.fed) decoded.push_back(talvok::test::direct_decode(f.params, f.frames));
  std::vector<i16> out;
  for (const HandedOut& h : r.handed) {
    const std::vector<i16>& frame = decoded.at(h.decoder).at(h.frame);
    out.insert(out.end(), frame.begin(), frame.begin() + static_cast<long>(std::min<std::size_t>(2 * h.samples, frame.size())));
  }
  return out;
}

// The heard stream, `frames` long from its first sound on, is what the slot makes of `layer`
// at `pitch` (slot_output) from its first sound on.
void expect_slot_heard(const std::vector<i16>& stream, const std::vector<i16>& layer, int pitch, std::size_t frames) {
  const std::vector<i16> heard = from_first_sound(stream, 2 * frames);
  const std::vector<i16> expected = from_first_sound(slot_output(layer, pitch, frames + 4096), 2 * frames);
  ASSERT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<long>(expected.size())) << "the wave sounds";
  for (std::size_t i = 0; i < 2 * frames; ++i)
    ASSERT_EQ(heard[i], expected[i]) << "frame " << i / 2 << (i % 2 == 0 ? " left" : " right");
}

// The frames of the file each decode call handed out samples of, by their place in the file.
std::vector<u32> handed_frames(const At3Heard& r, const At3Wave& wave) {
  std::map<std::vector<u8>, u32> index;
  for (u32 n = 0; n < wave.frames.size(); ++n) index[wave.frames[n]] = n;
  std::vector<u32> out;
  for (const HandedOut& h : r.handed) out.push_back(index.at(r.fed.at(h.decoder).frames.at(h.frame)));
  return out;
}

// An ATRAC3 wave from memory and from a file of the test's disc (long enough that the slot's
// stream buffer is refilled through the file requests several times), at unity pitch and at
// 0x1800: the decoder is given every frame in order, and the whole stream heard is
// libavcodec's decode of them, as the layer hands it out, at the slot's pitch and volume.
TEST_F(ZqvHeardTest, AnAtrac3WaveIsHeardAsLibavcodecDecodesItAtItsPitch) {
  struct Case {
    const char* name;
    int kind;
    u32 frames;
  } cases[] = {{"from memory", kAt3Play, 12}, {"from the file", kAt3PlayFile, 64}};
  for (const Case& c : cases) {
    // The samples the frames hold past the decoder's delay and the first frame, which the
    // set-up counts: a larger count is a file whose sizes disagree.
    const u32 fact = 1024 * (c.frames - 2);
    const At3Wave wave = heard_atrac3_wave(c.frames, fact);
    if (c.kind == kAt3PlayFile) {
      ASSERT_GT(wave.file.size(), 8192u) << "more than the slot's stream buffer";
    }
    const std::vector<i16> layer = layer_samples(wave, fact);
    ASSERT_EQ(layer.size(), 2u * fact);
    for (const int pitch : {0x1000, 0x1800}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << std::hex << pitch);
      const int ticks = static_cast<int>(fact * 0x1000 / static_cast<u32>(pitch) / 256) + 12;
      const At3Heard r = run_at3(wave.file, {{1, c.kind, {66, -1, 0, 0, pitch}}}, ticks);
      ASSERT_EQ(r.run.log.at(2 * ticks), kHeardEnd) << r.run.stop;
      ASSERT_EQ(r.fed.size(), 1u);
      EXPECT_EQ(r.fed[0].frames, wave.frames) << "every frame once, in order";
      EXPECT_EQ(handed_out(r), layer);
      std::size_t first = 0;
      from_first_sound(r.run.stream, 0, 0, &first);
      expect_slot_heard(r.run.stream, layer, pitch, (r.run.stream.size() - first) / 2);
    }
  }
}

// A start position, no loop, an endless loop and one loop, from memory and from the file: the
// frames handed out follow the wave's loop (from frame 9 to the last by its samples; the slot
// gives the decoder no second buffer, so its loops run to the file's end) as asked, and the
// slot plays libavcodec's decode of what the decoder was given.
TEST_F(ZqvHeardTest, AnAtrac3WaveStartsWhereAskedAndLoopsAsAsked) {
  constexpr u32 kFrames = 64;
  // The first offset stated, so that a loop may end at the last sample.
  const At3Wave wave = heard_atrac3_wave(kFrames, 1024 * (kFrames - 2), 1024, 10000, 1024 * (kFrames - 1) - 1);
  ASSERT_LE(wave.file.size(), kAt3Memory);
  // The frames in order from `from` to the last, through the loop `loops` times (-1 endless).
  const auto frames = [](u32 from, int loops) {
    std::vector<u32> out;
    for (u32 n = from; n < kFrames && out.size() < 200; ++n) {
      out.push_back(n);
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
      const At3Heard r = run_at3(wave.file, {{1, kind, {66, c.loop_start, c.loop_count, c.start, 0x1000}}}, c.ticks);
      ASSERT_EQ(r.run.log.at(2 * c.ticks), kHeardEnd) << r.run.stop;
      const std::vector<u32> seen = handed_frames(r, wave);
      const bool endless = c.loop_start >= 0 && c.loop_count == 0;
      ASSERT_GE(seen.size(), endless ? 70u : c.expected.size() - 1) << "decoded far enough";
      EXPECT_EQ(seen, std::vector<u32>(c.expected.begin(), c.expected.begin() + static_cast<long>(std::min(seen.size(), c.expected.size()))));
      // What the ring still held when the program stopped the slot is not heard.
      const std::vector<i16> layer = handed_out(r);
      expect_slot_heard(r.run.stream, layer, 0x1000, layer.size() / 2 - 2048 - 256);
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
  const std::vector<u8> file = heard_atrac3_wave(12, 1024 * 10).file;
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
      EXPECT_NE(std::find(r.run.log.begin(), r.run.log.end(), kHeardEnd), r.run.log.end()) << r.run.stop;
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

}  // namespace
