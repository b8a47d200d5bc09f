// The PSP back end recompiled on the test kernel: the keys of its start, the pan law, the SAS
// voices' commands through the change handshake to the SAS calls of an output block, the
// voice status update, the effect settings and the output block's sources.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "zqv_guest.h"
#include "zqv_pan_model.h"

namespace zqv_test {
namespace {

constexpr u32 kSasSetVoice = 0x99944089, kSasSetNoise = 0xB7660A23, kSasSetVolume = 0x440CA7D8,
              kSasSetPitch = 0xAD84D37F, kSasSetAdsr = 0xCBCD4F79, kSasKeyOn = 0x76F01ACA,
              kSasKeyOff = 0xA0CF2FA4, kSasPause = 0x787D04D5, kSasCore = 0xA3589D81,
              kSasCoreMix = 0x50A14DFC, kSasEndFlag = 0x68A46B95, kSasRevType = 0x33D4AB37,
              kSasRevParam = 0x267A6DD2, kSasRevEvol = 0xD5A229C9, kSasRevVon = 0xF983B186,
              kOutput2 = 0x2D53F36E;
constexpr u32 kVag = ZqvGuest::kScratch;

class ZqvPspTest : public ::testing::Test {
 protected:
  void SetUp() override { g.call(symbols::sym_zqvSetDebugFlag, {1}); }
  void TearDown() override {
    if (started) g.call(symbols::sym_zqvPspTerm, {});
  }
  void start(const std::string& text = "") {
    ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text(text)}), 1) << g.print_log();
    started = true;
    g.clear_noted();
  }
  // A sampled-data voice keyed on with the request block: its voice id.
  i32 key_on_adpcm() {
    g.set_word(symbols::sym_zqv_source, 1);
    g.set_word(symbols::sym_zqv_source + 8, kVag);
    request({{6, 3}, {8, 1}, {11, 0x40}, {17, 640}});
    const i32 voice = g.icall(symbols::sym_zqvPspVoiceAlloc, {symbols::sym_zqv_request, 0});
    command(voice, 0, symbols::sym_zqv_request);
    return voice;
  }
  // The request's words (index, value) over zeros, its source the test's.
  void request(std::initializer_list<std::pair<int, i32>> words) {
    for (u32 n = 0; n < 20; ++n) g.set_word(symbols::sym_zqv_request + 4 * n, 0);
    g.set_word(symbols::sym_zqv_request + 4 * 18, symbols::sym_zqv_source);
    g.set_word(symbols::sym_zqv_request + 4 * 19, u32(-1));
    for (const auto& [index, value] : words) g.set_word(symbols::sym_zqv_request + 4 * u32(index), u32(value));
  }
  void command(i32 voice, int command, u32 value = 0, u32 second = 0) {
    g.call(symbols::sym_zqvPspVoiceCommand, {u32(voice), u32(command), value, second});
  }
  void levels(i32 voice, int a, int b, int pan, int dry, int wet, int index, int channels) {
    const int words[10] = {0, a, b, pan, 4096, dry, wet, index, 0, channels};
    for (u32 n = 0; n < 10; ++n) g.set_word(symbols::sym_zqv_levels + 4 * n, u32(words[n]));
    command(voice, 4, symbols::sym_zqv_levels);
  }
  void update() { g.call(symbols::sym_zqvPspUpdate, {}); }
  // One output block's SAS work: changes applied, then the render.
  void mix(bool untouched = true) { g.call(symbols::sym_zqvPspSasMix, {symbols::sym_zqv_block, untouched ? 1u : 0u}); }
  // The SAS calls noted since the last clear, with their arguments, then cleared.
  std::vector<ZqvGuest::Noted> sas_calls() {
    std::vector<ZqvGuest::Noted> out = g.noted();
    g.clear_noted();
    return out;
  }
  int keyed(i32 voice) { return g.runtime().memory.load8(g.call(symbols::sym_zqv_psp_sas_voice, {u32(voice)})); }
  int paused(i32 voice) { return g.runtime().memory.load8(g.call(symbols::sym_zqv_psp_sas_voice, {u32(voice)}) + 1); }
  int status(i32 voice) { return g.icall(symbols::sym_zqvVoGetStatus, {u32(voice)}); }
  ZqvGuest g;
  bool started = false;
};

using Call = std::pair<u32, std::vector<u32>>;
std::vector<Call> calls(const std::vector<ZqvGuest::Noted>& noted) {
  std::vector<Call> out;
  for (const auto& n : noted) out.push_back({n.nid, n.args});
  return out;
}

TEST_F(ZqvPspTest, StartClampsItsCountsAndSizesTheVoiceTable) {
  struct Case {
    const char* text;
    int sas, threshold, voices;
  } cases[] = {
      {"", 32, 50, 36},
      {"zqv-psp-sas-nslot=40;zqv-psp-at3-readthr=0", 32, 1, 36},
      {"zqv-psp-sas-nslot=-3;zqv-psp-at3-readthr=500", 0, 100, 4},
      {"zqv-psp-sas-nslot=8;zqv-psp-at3-nslot=2", 8, 50, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    start(c.text);
    EXPECT_EQ(g.icall(symbols::sym_zqv_psp_setting, {0}), c.sas);
    EXPECT_EQ(g.icall(symbols::sym_zqv_psp_setting, {1}), c.threshold);
    EXPECT_EQ(g.icall(symbols::sym_zqvPspGetVoiceCount, {}), c.voices);
    EXPECT_EQ(g.icall(symbols::sym_zqvVoGetKind, {0}), c.sas > 0 ? 1 : 2);
    EXPECT_EQ(g.icall(symbols::sym_zqvVoGetChannel, {u32(c.voices - 1)}), -1) << "an ATRAC3 voice has no slot";
    g.call(symbols::sym_zqvPspTerm, {});
    started = false;
    EXPECT_EQ(g.semaphores(), 0u);
    EXPECT_EQ(g.threads(), 0u);
    EXPECT_EQ(g.event_flags(), 0u);
    EXPECT_EQ(g.audio_channels(), 0u);
  }
}

TEST_F(ZqvPspTest, SineFollowsTheQuarterTableAndDoublePrecision) {
  for (int x = 0; x < 4096; x += 1) {
    const int got = g.icall(symbols::sym_zqvSin, {u32(x)});
    ASSERT_EQ(got, model_sin(x)) << x;
    ASSERT_NEAR(got, 4096.0 * std::sin(2.0 * M_PI * x / 4096.0), 2.0) << x;
  }
  EXPECT_EQ(g.icall(symbols::sym_zqvSin, {0x400}), 4096);
  EXPECT_EQ(g.icall(symbols::sym_zqvSin, {0xC00}), -4096);
}

// A note's levels reach the SAS as the pan law's volumes, in the next block after the tick.
TEST_F(ZqvPspTest, LevelsFollowThePanLawRoutingAndOutputMode) {
  struct Case {
    int pan, channels, index, mode;
  } cases[] = {{0, 1, 0, 1},    {1024, 1, 0, 1}, {-1024, 1, 0, 1}, {2048, 1, 0, 1},
               {512, 2, 0, 1},  {512, 2, 1, 1},  {0, 2, 2, 1},     {300, 2, 1, 0},
               {-700, 1, 0, 0}, {3000, 1, 0, 1}};
  start();
  const i32 voice = key_on_adpcm();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pan << " " << c.channels << "/" << c.index << " mode " << c.mode);
    g.call(symbols::sym_zqvSetOutputMode, {u32(c.mode)});
    levels(voice, 3000, 3500, c.pan, 4096, 2048, c.index, c.channels);
    update();
    mix();
    const Gains e = model_pan(3000, 3500, c.pan, c.channels, c.index, c.mode == 0);
    bool seen = false;
    for (const auto& [nid, args] : calls(sas_calls())) {
      if (nid != kSasSetVolume) continue;
      seen = true;
      EXPECT_EQ(args, (std::vector<u32>{u32(voice), u32(e.left), u32(e.right), u32(e.left * 2048 >> 12), u32(e.right * 2048 >> 12)}));
    }
    EXPECT_TRUE(seen);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(g.call(symbols::sym_zqv_voice_volume_bits, {u32(voice), 0})), e.left / 4096.0f);
  }
  EXPECT_EQ(model_pan(4096, 4096, 0, 1, 0, false).left, 2896);
  EXPECT_EQ(model_pan(4096, 4096, 1024, 1, 0, false).right, 4096);
  EXPECT_EQ(model_pan(4096, 4096, 1024, 1, 0, false).left, 0);
}

// One tick's changes go in one commit and reach the SAS in one block, in the order envelope,
// volumes, pitch, key; a commit that comes before the block mixed the last one waits, and the
// pending changes pile up so nothing is lost.
TEST_F(ZqvPspTest, TheHandshakeCommitsATickAndDefersWhileUnmixed) {
  start();
  const i32 voice = key_on_adpcm();
  command(voice, 5, 0x1800);
  command(voice, 7, 0x1234, 0x5678);
  EXPECT_EQ(g.icall(symbols::sym_zqv_psp_generation, {2}), 0);
  update();
  EXPECT_EQ(g.call(symbols::sym_zqv_psp_generation, {2}), 1u) << "the commit's generation";
  command(voice, 5, 0x0800);
  update();  // not mixed since the commit: deferred
  EXPECT_EQ(g.call(symbols::sym_zqv_psp_generation, {2}), 1u);
  mix();
  const std::vector<Call> first = calls(sas_calls());
  const std::vector<Call> expected_first = {
      {kSasSetAdsr, {u32(voice), 0x1234, 0x5678}},
      {kSasSetPitch, {u32(voice), 0x1800}},
      {kSasSetVoice, {u32(voice), kVag + 0x40, 640, 1}},
      {kSasKeyOn, {u32(voice)}},
      {kSasCore, {symbols::sym_zqv_block}},
      {kSasEndFlag, {}},
  };
  EXPECT_EQ(first, expected_first);
  EXPECT_EQ(g.call(symbols::sym_zqv_psp_generation, {1}), 1u);
  EXPECT_EQ(keyed(voice), 1);
  update();  // the deferred pitch goes now
  mix(false);
  const std::vector<Call> second = calls(sas_calls());
  const std::vector<Call> expected_second = {
      {kSasSetPitch, {u32(voice), 0x0800}},
      {kSasCoreMix, {symbols::sym_zqv_block, 0x1000, 0x1000}},
      {kSasEndFlag, {}},
  };
  EXPECT_EQ(second, expected_second);
}

// Key-on over a paused, keyed voice unpauses and keys off first; a release on a paused voice
// silences it at once; a playing voice's release keeps its key state until the end flag; a
// quick stop sets the short release and clears it at once.
TEST_F(ZqvPspTest, KeyCommandsHandlePauseReleaseAndQuickStop) {
  start();
  const i32 voice = key_on_adpcm();
  update();
  mix();
  command(voice, 6, 1);
  update();
  mix();
  EXPECT_EQ(paused(voice), 1);
  sas_calls();
  command(voice, 0, symbols::sym_zqv_request);
  update();
  mix();
  const std::vector<Call> again = {
      {kSasSetAdsr, {u32(voice), 0x80FF, 0x9FC3}}, {kSasPause, {1u << voice, 0}},
      {kSasKeyOff, {u32(voice)}},                  {kSasSetVoice, {u32(voice), kVag + 0x40, 640, 1}},
      {kSasKeyOn, {u32(voice)}},                   {kSasCore, {symbols::sym_zqv_block}},
      {kSasEndFlag, {}}};
  EXPECT_EQ(calls(sas_calls()), again);
  EXPECT_EQ(paused(voice), 0);

  command(voice, 6, 1);
  update();
  mix();
  command(voice, 2);
  update();
  sas_calls();
  mix();
  const std::vector<Call> paused_release = {
      {kSasSetVolume, {u32(voice), 0, 0, 0, 0}}, {kSasPause, {1u << voice, 0}},
      {kSasKeyOff, {u32(voice)}}, {kSasCore, {symbols::sym_zqv_block}}, {kSasEndFlag, {}}};
  EXPECT_EQ(calls(sas_calls()), paused_release);
  EXPECT_EQ(keyed(voice), 0);

  command(voice, 0, symbols::sym_zqv_request);
  update();
  mix();
  command(voice, 2);
  update();
  mix();
  EXPECT_EQ(keyed(voice), 1) << "a release waits for the end flag";
  g.answer(kSasEndFlag, 1u << voice);
  mix();
  EXPECT_EQ(keyed(voice), 0);
  g.answer(kSasEndFlag, 0);

  command(voice, 0, symbols::sym_zqv_request);
  update();
  mix();
  command(voice, 3);
  update();
  sas_calls();
  mix();
  const std::vector<Call> quick = {{kSasSetAdsr, {u32(voice), 0x80FF, 0x9FE6}}, {kSasKeyOff, {u32(voice)}},
                                   {kSasCore, {symbols::sym_zqv_block}}, {kSasEndFlag, {}}};
  EXPECT_EQ(calls(sas_calls()), quick);
  EXPECT_EQ(keyed(voice), 0);
}

TEST_F(ZqvPspTest, AFailedKeyOnKeysOffAndOnAgainAndNoiseTakesItsClock) {
  start();
  g.answer(kSasKeyOn, 0x80420016);
  const i32 voice = key_on_adpcm();
  update();
  mix();
  std::vector<u32> keys;
  for (const auto& [nid, args] : calls(sas_calls()))
    if (nid == kSasKeyOn || nid == kSasKeyOff) keys.push_back(nid);
  EXPECT_EQ(keys, (std::vector<u32>{kSasKeyOn, kSasKeyOff, kSasKeyOn}));
  g.answer(kSasKeyOn, 0);
  request({{6, 2}, {9, 7}});
  command(voice, 0, symbols::sym_zqv_request);
  update();
  mix();
  const std::vector<Call> noise = calls(sas_calls());
  ASSERT_GE(noise.size(), 3u);
  EXPECT_EQ(noise[0], (Call{kSasKeyOff, {u32(voice)}}));
  EXPECT_EQ(noise[1], (Call{kSasSetNoise, {u32(voice), 7}}));
  EXPECT_EQ(noise[2], (Call{kSasKeyOn, {u32(voice)}}));
}

// The status update: a delay counts down first; then sounding follows the key state and a
// voice in use that neither sounds nor pauses has ended; the commit waits for the mix.
TEST_F(ZqvPspTest, StatusFollowsTheKeyStateAfterTheDelay) {
  start();
  const i32 voice = key_on_adpcm();
  EXPECT_EQ(status(voice) & 0x13, 0x3) << "in use and sounding from the command";
  update();  // the delay's tick: unchanged, and the commit
  EXPECT_EQ(status(voice) & 0x33, 0x3);
  update();  // not mixed yet: the SAS side is not ready, nothing changes
  EXPECT_EQ(status(voice) & 0x33, 0x3);
  mix();
  update();
  EXPECT_EQ(status(voice) & 0x33, 0x23) << "keyed: sounding, updated";
  g.answer(kSasEndFlag, 1u << voice);
  mix();
  update();
  EXPECT_EQ(status(voice) & 0x33, 0x31) << "ended";
  g.call(symbols::sym_zqvPspVoiceRelease, {u32(voice)});
  EXPECT_EQ(status(voice) & 1, 0);
}

TEST_F(ZqvPspTest, VoicesAreTakenByFormatAndSource) {
  start();
  struct Case {
    int source, format;
    int kind;  // 0 none
  } cases[] = {{1, 2, 1}, {1, 3, 1}, {1, 4, 2}, {1, 0, 0}, {1, 1, 0},
               {2, 4, 2}, {2, 3, 0}, {3, 4, 0}, {0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << "/" << c.format);
    g.set_word(symbols::sym_zqv_source, u32(c.source));
    request({{6, c.format}});
    const i32 voice = g.icall(symbols::sym_zqvPspVoiceAlloc, {symbols::sym_zqv_request, 0});
    if (c.kind == 0) {
      EXPECT_EQ(voice, -1);
      continue;
    }
    ASSERT_GE(voice, 0);
    EXPECT_EQ(g.icall(symbols::sym_zqvVoGetKind, {u32(voice)}), c.kind);
    g.call(symbols::sym_zqvPspVoiceRelease, {u32(voice)});
  }
}

// Type 1 selects SAS type 0 with the kept depth, delay and feedback; type 0 turns the effect
// off and keeps them; out-of-range values are clamped or ignored.
TEST_F(ZqvPspTest, EffectSettingsAreKeptAndResent) {
  start();
  g.call(symbols::sym_zqvPspSetEffectDepth, {0, 200, u32(-5)});
  g.call(symbols::sym_zqvPspSetEffectParam, {0, 0, 300});
  g.call(symbols::sym_zqvPspSetEffectParam, {0, 1, 40});
  g.call(symbols::sym_zqvPspSetEffectParam, {0, 2, 40});
  g.call(symbols::sym_zqvPspSetEffectType, {0, 1});
  g.call(symbols::sym_zqvPspSetEffectType, {0, 0});
  g.call(symbols::sym_zqvPspSetEffectType, {0, 10});
  g.call(symbols::sym_zqvPspSetEffectType, {0, 9});
  const std::vector<Call> expected = {
      {kSasRevEvol, {4096, 0}}, {kSasRevParam, {127, 0}}, {kSasRevParam, {127, 40}},
      {kSasRevType, {0}},       {kSasRevVon, {1, 1}},     {kSasRevEvol, {4096, 0}},
      {kSasRevParam, {127, 40}}, {kSasRevVon, {1, 0}},    {kSasRevEvol, {0, 0}},
      {kSasRevType, {8}},       {kSasRevVon, {1, 1}},     {kSasRevEvol, {4096, 0}},
      {kSasRevParam, {127, 40}}};
  EXPECT_EQ(calls(sas_calls()), expected);
}

// An output block with nothing playing is full-length silence; with SAS off and the audio-out
// slots empty the block is zero-filled before it is played.
TEST_F(ZqvPspTest, AnIdleBlockIsFullLengthSilence) {
  start("zqv-psp-sas-use=0");
  const u32 output = g.call(symbols::sym_zqv_psp_output, {});
  const u32 halves = g.word(output + 36);
  for (u32 i = 0; i < 1024; ++i) g.runtime().memory.store16(halves + 2 * i, 0x5555);
  g.call(symbols::sym_zqvPspPcmBlock, {output, 1});
  const std::vector<Call> played = calls(g.noted());
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back(), (Call{kOutput2, {0x8000, halves + 1024}}));
  for (u32 i = 0; i < 512; ++i) ASSERT_EQ(g.runtime().memory.load16(halves + 1024 + 2 * i), 0) << i;
  EXPECT_EQ(g.runtime().memory.load16(halves), 0x5555) << "the other half untouched";
}

}  // namespace
}  // namespace zqv_test
