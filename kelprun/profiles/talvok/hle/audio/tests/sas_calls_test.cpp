/*
 * Checks the results of the SAS calls at the edges of their arguments and of a voice's state. A
 * table of refused calls runs on a core that was never initialised and must leave the state as it
 * was. The other tests start from init() and play_voice(), then look at the result register, guest
 * memory or audio_state(). Two failures are kept apart: a bad argument returns an error code,
 * while a write that runs off the end of memory stops the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sas_fixture.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio_state.h"
#include "talvok/audio/sas.h"

namespace talvok::test {
namespace {

struct SasRefusal {
  const char* name;
  u32 nid;
  std::vector<u32> args;
  u32 error;
};

TEST_F(SasTest, RefusedCallsGiveTheirCodesAndChangeNothing) {
  // Rows mostly sit one step past a limit: 0x4001 for pitch, 33 voices, and 0xFFFFEFFF, which is
  // -4097 as a signed volume. Grain 100 lies between the refused 32 and 2080 and is refused all
  // the same. The reverb delay row has two bad arguments and fixes which is checked first.
  const std::vector<SasRefusal> refusals = {
      {"core not aligned", kSasInit, {kCore + 4, 256, 32, 0, 44100}, kSasErrorCore},
      {"core outside memory", kSasInit, {0x01000000, 256, 32, 0, 44100}, kSasErrorCore},
      {"no voices", kSasInit, {kCore, 256, 0, 0, 44100}, kSasErrorVoiceCount},
      {"33 voices", kSasInit, {kCore, 256, 33, 0, 44100}, kSasErrorVoiceCount},
      {"grain 32", kSasInit, {kCore, 32, 32, 0, 44100}, kSasErrorGrain},
      {"grain 2080", kSasInit, {kCore, 2080, 32, 0, 44100}, kSasErrorGrain},
      {"grain 100", kSasInit, {kCore, 100, 32, 0, 44100}, kSasErrorGrain},
      {"output mode 2", kSasInit, {kCore, 256, 32, 2, 44100}, kSasErrorOutputMode},
      {"sample rate", kSasInit, {kCore, 256, 32, 0, 48000}, kSasErrorSampleRate},
      {"voice 32", kSasSetPitch, {kCore, 32, 4096}, kSasErrorVoice},
      {"pitch above 0x4000", kSasSetPitch, {kCore, 0, 0x4001}, kSasErrorPitch},
      {"noise frequency 64", kSasSetNoise, {kCore, 0, 64}, kSasErrorNoiseFrequency},
      {"envelope bit 13", kSasSetSimpleADSR, {kCore, 0, 0, 0x2000}, kSasErrorEnvelope},
      {"VAG size 0", kSasSetVoice, {kCore, 0, kVagAddress, 0, 0}, kSasErrorSize},
      {"VAG size 17", kSasSetVoice, {kCore, 0, kVagAddress, 17, 0}, kSasErrorSize},
      {"loop 2", kSasSetVoice, {kCore, 0, kVagAddress, 16, 2}, kSasErrorLoop},
      {"volume 4097", kSasSetVolume, {kCore, 0, 0, 0, 4097, 0}, kSasErrorVolume},
      {"volume -4097", kSasSetVolume, {kCore, 0, 0, 0xFFFFEFFF, 0, 0}, kSasErrorVolume},
      {"key-off of an unkeyed voice", kSasSetKeyOff, {kCore, 0}, kSasErrorKey},
      {"reverb type 9", kSasRevType, {kCore, 9}, kSasErrorReverbType},
      {"reverb type -2", kSasRevType, {kCore, 0xFFFFFFFE}, kSasErrorReverbType},
      {"reverb delay 128 before feedback", kSasRevParam, {kCore, 128, 128}, kSasErrorReverbDelay},
      {"reverb feedback 128", kSasRevParam, {kCore, 0, 128}, kSasErrorReverbFeedback},
      {"effect volume 4097", kSasRevEVOL, {kCore, 0, 4097}, kSasErrorEffectVolume},
      {"core output outside memory", kSasCore, {kCore, 0x01000000}, kSasErrorSize},
      {"with-mix buffer outside memory", kSasCoreWithMix, {kCore, 0x01000000, 4096, 4096}, kSasErrorSize},
      {"height buffer outside memory", kSasGetAllEnvelopeHeights, {kCore, 0x01000000}, kSasErrorSize},
  };
  // This is a copy, while `after` below is a reference to the live state.
  const SasState before = audio_state().sas;
  for (const SasRefusal& r : refusals) {
    SCOPED_TRACE(r.name);
    call_with(r.nid, r.args, kSas);
    EXPECT_EQ(v0(), r.error);
  }
  const SasState& after = audio_state().sas;
  EXPECT_FALSE(after.initialised);
  // Refused inits are counted as well: nine rows call kSasInit, yet the core stays uninitialised.
  EXPECT_EQ(after.inits, 9u);
  EXPECT_EQ(after.voices[0].pitch, before.voices[0].pitch);
  EXPECT_EQ(after.voices[0].kind, static_cast<u32>(kSasKindNone));
  EXPECT_EQ(after.voices[0].left_volume, 4096);
  EXPECT_EQ(after.reverb.type, -1);
}

TEST_F(SasTest, KeyOnTwiceAndKeyOffWhilePausedAreRefused) {
  init();
  play_voice(test_support::encode_vag(std::vector<i16>(28 * 4, 100)));
  call(kSas, kSasSetKeyOn, {kCore, 0});
  EXPECT_EQ(v0(), kSasErrorKey);
  // The second argument is a mask of voices, so 1 means voice 0; the last argument sets or clears
  // the pause.
  call(kSas, kSasSetPause, {kCore, 1, 1});
  call(kSas, kSasSetKeyOff, {kCore, 0});
  EXPECT_EQ(v0(), kSasErrorKey);
  call(kSas, kSasSetPause, {kCore, 1, 0});
  call(kSas, kSasSetKeyOff, {kCore, 0});
  // The refused key-off left the voice keyed on, so the same call works once the pause is lifted,
  // even before a grain is mixed.
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(audio_state().sas.voices[0].envelope.state, kSasRelease);
}

TEST_F(SasTest, EndFlagNamesEveryVoiceNotOn) {
  init();
  call(kSas, kSasGetEndFlag, {kCore});
  EXPECT_EQ(v0(), 0xFFFFFFFFu);
  play_voice(test_support::encode_vag(std::vector<i16>(28 * 40, 100)), 4096, false, 5);
  call(kSas, kSasGetEndFlag, {kCore});
  // A set bit means the voice is not on, so with voice 5 playing the flags read 0xFFFFFFDF.
  EXPECT_EQ(v0(), ~(1u << 5));
}

TEST_F(SasTest, AllHeightsAreWrittenOrARunPastMemoryStopsTheRun) {
  init();
  play_voice(test_support::encode_vag(std::vector<i16>(28 * 40, 100)));
  mix();
  call(kSas, kSasGetAllEnvelopeHeights, {kCore, 0x08B00000});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(rt.memory.load32(0x08B00000), 0x3FFFC000u);
  EXPECT_EQ(rt.memory.load32(0x08B00004), 0u);

  // The 32 heights take 128 bytes and only 64 are left here. The start address is valid, so this
  // is not the kSasErrorSize case of the table above.
  const u32 last_words = 0x08000000 + rt.memory.ram_size() - 64;
  call(kSas, kSasGetAllEnvelopeHeights, {kCore, last_words});
  EXPECT_TRUE(rt.stopped());
  EXPECT_EQ(rt.error_text(), "__sceSasGetAllEnvelopeHeights buffer at 0x09FFFFC0 runs past guest memory");
}

TEST_F(SasTest, VagDataThatLeavesMemoryPlaysAsSilenceWhileItsEnvelopeRuns) {
  init();
  // 56 samples encode to two 16-byte blocks, which fill the last 32 bytes of memory exactly.
  const u32 near_end = 0x08000000 + rt.memory.ram_size() - 32;
  std::vector<kelprun::u8> vag = test_support::encode_vag(std::vector<i16>(56, 3000));
  rt.memory.copy_in(near_end, vag);
  // The size claims far more blocks than memory holds: the range check must not wrap.
  call(kSas, kSasSetVoice, {kCore, 0, near_end, 0x7FFFFFF0, 0});
  call(kSas, kSasSetSimpleADSR, {kCore, 0, kFullWord1, kFullWord2});
  call(kSas, kSasSetKeyOn, {kCore, 0});
  // Even the two blocks that do lie in memory are not heard, yet the envelope climbs to the same
  // height as for a voice with good data.
  const std::vector<i16> out = mix();
  EXPECT_EQ(out, std::vector<i16>(2 * grain_, 0));
  call(kSas, kSasGetEnvelopeHeight, {kCore, 0});
  EXPECT_EQ(v0(), 0x3FFFC000u);
}

}  // namespace
}  // namespace talvok::test
