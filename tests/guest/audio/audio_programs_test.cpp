// The audio guest programs on the booted kernel: what their calls returned, in which order,
// and what reached the sound sink when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio_channels_program.h"
#include "audio_sas_program.h"
#include "kelprun/hle.h"
#include "support/booted_run.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/audio/audio_state.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace {

using kelprun::i16;
using kelprun::u32;
using kelprun::u64;

struct SinkBlock {
  u64 time;
  std::vector<i16> samples;
};

// A guest log entry: id, result and the time after the call (some ids log only a time).
struct Logged {
  u32 id, result, time;
};

std::vector<Logged> read_log(const std::vector<kelprun::u8>& bytes, std::vector<u32> time_only) {
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  std::vector<Logged> log;
  for (std::size_t at = 0; at < words.size() && words[at] != 0;) {
    const u32 id = words[at];
    if (std::find(time_only.begin(), time_only.end(), id) != time_only.end()) {
      log.push_back({id, 0, words[at + 1]});
      at += 2;
    } else {
      log.push_back({id, words[at + 1], words[at + 2]});
      at += 3;
    }
  }
  return log;
}

const Logged& entry(const std::vector<Logged>& log, u32 id, u32 nth = 0) {
  for (const Logged& e : log) {
    if (e.id == id && nth-- == 0) return e;
  }
  static const Logged missing{0, 0xDEADBEEF, 0};
  ADD_FAILURE() << "no log entry " << id;
  return missing;
}

// Installs the audio calls and records every block the mixer hands over.
struct AudioRun {
  std::vector<SinkBlock> blocks;
  test_support::RecompiledRun run;

  AudioRun(const test_support::RecompiledProgram& program,
           const std::function<void(kelprun::Runtime&)>& prepare = {}) {
    run = test_support::run_booted(program, [&](kelprun::Runtime& runtime) {
      talvok::install_audio(runtime);
      talvok::audio_hooks().sound_sink = [this](const i16* samples, u32 frames) {
        blocks.push_back({talvok::virtual_time(), std::vector<i16>(samples, samples + 2 * frames)});
      };
      if (prepare) prepare(runtime);
    });
    talvok::reset_audio_hooks();
  }
  // The first block played at or after `time`.
  const SinkBlock& block_at(u64 time) const {
    for (const SinkBlock& b : blocks) {
      if (b.time >= time) return b;
    }
    static const SinkBlock none{0, {}};
    ADD_FAILURE() << "no block at " << time;
    return none;
  }
};

u64 tick(u64 start, u64 k) { return start + k * 640000 / 441; }

std::vector<i16> fill(u32 count, int start, int step) {
  std::vector<i16> out;
  for (u32 i = 0; i < count; ++i) out.push_back(static_cast<i16>(start + static_cast<int>(i) * step));
  return out;
}

std::vector<i16> part(const std::vector<i16>& samples, u32 first_frame, u32 frames) {
  return {samples.begin() + 2 * first_frame, samples.begin() + 2 * (first_frame + frames)};
}

TEST(AudioPrograms, ChannelsAndOutput2) {
  const AudioRun r(audio_channels_program());
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<Logged> log = read_log(r.run.result, {18});

  // The first block of an idle system is mixed inside the call, the rest on the ticks.
  EXPECT_EQ(entry(log, 1).result, 7u);
  EXPECT_EQ(entry(log, 2).result, 256u);
  const std::vector<i16> a = fill(512, 1, 3), b = fill(512, -2000, 5);
  ASSERT_GE(r.blocks.size(), 5u);
  const u64 start = r.blocks[0].time;
  EXPECT_LE(start, entry(log, 2).time);
  for (u32 k = 0; k < 4; ++k) {
    EXPECT_EQ(r.blocks[k].time, tick(start, k)) << k;
    EXPECT_EQ(r.blocks[k].samples, part(a, 64 * k, 64)) << k;
  }
  // The second output waited and woke at the third tick; its block follows at once. The
  // worker's third output, made while the first thread waited, was refused before that.
  EXPECT_EQ(r.blocks[4].time, tick(start, 4));
  EXPECT_EQ(r.blocks[4].samples, part(b, 0, 64));
  EXPECT_EQ(entry(log, 3).result, talvok::kAudioErrorBusy);
  EXPECT_EQ(entry(log, 4).result, 256u);
  EXPECT_GE(entry(log, 4).time, tick(start, 3));
  EXPECT_LT(entry(log, 4).time, tick(start, 4));
  EXPECT_LT(&entry(log, 3), &entry(log, 4)) << "the refusal came while the first thread waited";

  struct VolumeCheck {
    const char* name;
    u32 id;
    std::vector<i16> expected;  // the first two frames of the block the call started
  };
  const std::vector<i16> mono = fill(64, 100, 7), panned = fill(128, 3000, -11),
                         quiet = fill(128, -500, 13);
  const std::vector<VolumeCheck> checks = {
      {"mono to both sides", 6, {mono[0], mono[0], mono[1], mono[1]}},
      {"panned", 8, {panned[0], static_cast<i16>(panned[1] >> 2), panned[2], static_cast<i16>(panned[3] >> 2)}},
      {"half volume", 10, {static_cast<i16>(quiet[0] >> 1), static_cast<i16>(quiet[1] >> 1), static_cast<i16>(quiet[2] >> 1), static_cast<i16>(quiet[3] >> 1)}},
      {"volume -1 keeps the last", 11, {static_cast<i16>(quiet[0] >> 1), static_cast<i16>(quiet[1] >> 1), static_cast<i16>(quiet[2] >> 1), static_cast<i16>(quiet[3] >> 1)}},
      {"full scale clamps", 14, {32767, -32768, 32767, -32768}},
  };
  for (const VolumeCheck& c : checks) {
    SCOPED_TRACE(c.name);
    const Logged& call = entry(log, c.id);
    EXPECT_EQ(call.result, c.id == 14 ? 128u : 64u);
    // The call's block was mixed inside it, just before the time it logged.
    const SinkBlock& played = r.block_at(call.time - 200);
    EXPECT_LE(played.time, call.time);
    EXPECT_EQ(part(played.samples, 0, 2), c.expected);
  }
  const SinkBlock& both = r.block_at(entry(log, 14).time + 1);
  EXPECT_EQ(part(both.samples, 0, 1), (std::vector<i16>{32767, -32768})) << "two loud channels";

  // Output2: the first buffer returns at once; one that finished unawaited lets the next
  // call return at once; the one after waits for that buffer.
  EXPECT_EQ(entry(log, 16).result, 0u);
  EXPECT_EQ(entry(log, 17).result, 100u);
  const std::vector<i16> stream_a = fill(200, 7, 2), stream_b = fill(200, -7, -2);
  EXPECT_EQ(r.block_at(entry(log, 17).time).samples, part(stream_a, 0, 64));
  EXPECT_EQ(entry(log, 19).result, 100u);
  EXPECT_LE(entry(log, 19).time, entry(log, 18).time + 113 + 100);
  EXPECT_EQ(entry(log, 20).result, 100u);
  const u64 b_start = r.block_at(entry(log, 19).time).time;
  EXPECT_EQ(r.block_at(entry(log, 19).time).samples, part(stream_b, 0, 64));
  EXPECT_GE(entry(log, 20).time, tick(b_start - 1451, 2)) << "woken when the buffer completed";
}

std::vector<kelprun::u8> sas_vag() {
  std::vector<i16> tone;
  for (u32 i = 0; i < 28 * 40; ++i) {
    tone.push_back(static_cast<i16>(9000 * std::sin(i * 0.05) + 4000 * std::sin(i * 0.23)));
  }
  return test_support::encode_vag(tone);
}

TEST(AudioPrograms, SasVoiceThroughAChannelAndTheEngineWait) {
  const std::vector<kelprun::u8> vag = sas_vag();
  const std::vector<i16> decoded = test_support::decode_vag(vag);
  std::vector<u64> busy_after_mix;
  const AudioRun r(audio_sas_program(), [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(0x09000000, vag);
    const kelprun::HleHandler mix = *runtime.hle_table.find("sceSasCore", 0xA3589D81)->handler;
    kelprun::register_hle(runtime, "sceSasCore", 0xA3589D81,
                          [mix, &busy_after_mix](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                            mix(rt, ctx);
                            busy_after_mix.push_back(talvok::audio_state().engine_busy_until);
                          });
  });
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<Logged> log = read_log(r.run.result, {20, 30});
  for (u32 id = 1; id <= 5; ++id) EXPECT_EQ(entry(log, id).result, 0u) << id;
  for (u32 g = 0; g < 4; ++g) {
    EXPECT_EQ(entry(log, 7, g).result, 0u);
    EXPECT_EQ(entry(log, 8, g).result, 256u);
  }
  EXPECT_EQ(entry(log, 9).result, 0x3FFFC000u);
  EXPECT_EQ(entry(log, 10).result, 0u);

  // The grains, played one after another, are the voice: silent in its key-on positions,
  // then the decoded samples once the attack is over.
  std::vector<i16> left;
  for (const SinkBlock& b : r.blocks) {
    for (u32 i = 0; i < 64; ++i) left.push_back(b.samples[2 * i]);
  }
  ASSERT_GE(left.size(), 1024u);
  for (u32 p = 0; p < 33; ++p) ASSERT_EQ(left[p], 0) << p;
  for (u32 p = 35; p < 1024; ++p) ASSERT_EQ(left[p], decoded[p - 33]) << p;

  // A grain with the voice sounding at pitch 4096 holds the thread 366 µs (from time 0).
  ASSERT_EQ(busy_after_mix.size(), 6u);
  EXPECT_EQ(busy_after_mix[0], 366u);
  EXPECT_EQ(entry(log, 7).time, 366u);
  // Two threads mix at once (the voice has ended: 235 µs a grain): the second queues behind
  // the first on the one engine and resumes only when both are done.
  const u64 started = entry(log, 20).time, first = busy_after_mix[4], second = busy_after_mix[5];
  EXPECT_LE(entry(log, 30).time, started + 100);
  EXPECT_EQ(first, started + 235);
  EXPECT_EQ(second, first + 235);
  EXPECT_GE(entry(log, 21).time, first);
  EXPECT_LE(entry(log, 21).time, first + 100);
  EXPECT_GE(entry(log, 31).time, second);
  EXPECT_LE(entry(log, 31).time, second + 100);
}

}  // namespace
