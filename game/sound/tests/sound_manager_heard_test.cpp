// The game sound manager heard through TalvokNative itself: the sound-manager program run as
// a child with the WAV capture on a test-made game disc with its banks. The program starts the
// library and loads the boot's slots as the boot does, then plays one sound after another,
// each once the one before has gone silent: slot 0's pause sound, a character's ring voices, a
// note of two regions, the notes of a SESQ and a MIDI sequence, and music 0. Each is found in
// the capture from its first sound on and compared, sample for sample, with what the test
// computes: the SAS reference program fed the banks' ADPCM at the volumes, pitches and
// envelopes the sounds' levels and regions give, and for the music libavcodec's decode of its
// ATRAC3 frames at the music level. Two runs give one capture. With a music pack whose track
// stands in for music 0, the capture is the same effects with the track, faded in by the
// jukebox, in the music's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "character_codes.h"
#include "sound_manager_program_program.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/ogg/ogg_writer.h"
#include "support/temp_dir.h"
#include "support/vag_writer.h"
#include "talvok/bgm/bgm_replacement.h"
#include "talvok/disc_writer/sound_banks.h"
#include "talvok/sound_writer/sequence_writer.h"
#include "talvok/sound_writer/zqvd_writer.h"
#include "zqv_heard_support.h"
#include "zqv_pan_model.h"

namespace {

using namespace zqv_test;
namespace symbols = recompiled_sound_manager_program::symbols;
namespace sw = talvok::sound_writer;

constexpr u32 kHeardCase = 8;
constexpr std::size_t kBlock = 2 * 256;  // samples of a stereo block
constexpr u32 kMusicFrames = 16, kMusicFact = 1024 * (kMusicFrames - 2);
constexpr std::size_t kMusicHeard = kMusicFact + 1024;  // frames compared from its first sound

std::vector<i16> samples_of(const std::string& wav) {
  std::vector<i16> out((wav.size() - 44) / 2);
  std::memcpy(out.data(), wav.data() + 44, out.size() * 2);
  return out;
}

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The capture of one run of the heard case on the disc, with the music pack `pack` of the
// folder `packs` when given; the child's output goes to `out`.
std::string heard_capture(const test_support::TempDir& dir, const std::string& image, const std::string& run,
                          const std::string& pack = "", std::string* out = nullptr) {
  const auto wav = dir.path() / ("heard_" + run + ".wav");
  test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_AUDIO_WAV", wav.string()},
                                        {"TALVOK_BGM_DIR", (dir.path() / "packs").string()},
                                        {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.ini").string()}};
  if (!pack.empty()) env.emplace_back("TALVOK_BGM_PACK", pack);
  const test_support::ChildResult r = test_support::run_child(
      {SOUND_NATIVE_PATH, SOUND_EBOOT_PATH, image, (dir.path() / "input.bin").string()}, env,
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_AUDIO_LOG", "SDL_AUDIODRIVER", "TALVOK_DUMP_BGM",
       "TALVOK_BGM_PACK"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("sound-heard end"), std::string::npos) << r.err;
  if (out != nullptr) *out = r.out;
  return test_support::read_file(wav);
}

// A voice as the reference plays it: its ADPCM from the start, at its volumes and pitch,
// with its envelope (0 and 0: the back end's defaults 0x80FF and 0x9FC3).
struct Voice {
  std::vector<u8> adpcm;
  std::vector<i32> volume;  // left, right, effect left, effect right
  i32 pitch = 4096;
  u32 adsr1 = 0x80FF, adsr2 = 0x9FC3;
};

// The levels of a unit sounding at A and B with `pan`, all dry, on a voice of a mono wave.
Voice voice_at(const std::vector<u8>& adpcm, int a, int b, int pan, i32 pitch) {
  const Gains g = model_pan(a, b, pan, 1, 0, false);
  Voice v;
  v.adpcm = adpcm;
  v.volume = {g.left, g.right, 0, 0};
  v.pitch = pitch;
  return v;
}

// A mono bank wave of the writer's defaults (rate, levels) played by a sound at `level` (1/128
// steps): the sound's levels (level x 32 times master, category, fade and tuning at their
// defaults) times the wave's, in the middle, at the rate's pitch.
Voice wave_voice(const std::vector<u8>& adpcm, int level) {
  const sw::ZqvdWave wave;
  const int sound = level * 32;
  return voice_at(adpcm, sound * wave.left >> 12, sound * wave.right >> 12, 0,
                  static_cast<i32>(wave.rate * 4096 / 44100));
}

// The reference program's stream of `voices` keyed on together at its first block.
std::vector<i16> reference_of(const std::vector<Voice>& voices, int blocks) {
  std::vector<i32> calls;
  std::vector<std::pair<u32, std::vector<u8>>> placed;
  for (std::size_t n = 0; n < voices.size(); ++n) {
    const Voice& v = voices[n];
    const u32 address = kVag + static_cast<u32>(n) * 0x10000;
    const i32 voice = static_cast<i32>(n) << 8;
    placed.emplace_back(address, v.adpcm);
    const std::vector<i32> own = {
        0, voice | kSetAdsr,   static_cast<i32>(v.adsr1), static_cast<i32>(v.adsr2), 0, 0,
        0, voice | kSetVolume, v.volume[0], v.volume[1], v.volume[2], v.volume[3],
        0, voice | kSetPitch,  v.pitch, 0, 0, 0,
        0, voice | kSetVoice,  static_cast<i32>(address), static_cast<i32>(v.adpcm.size()), 0, 0,
        0, voice | kKeyOnCall, 0, 0, 0, 0};
    calls.insert(calls.end(), own.begin(), own.end());
  }
  const Heard r = run_reference(calls, blocks, {}, placed);
  EXPECT_EQ(r.log.at(0), kHeardEnd) << r.stop;
  return r.stream;
}

// A short tone: `blocks` ADPCM blocks of a sine of `step` radians a sample, the last block
// marked as the end.
std::vector<u8> sine_adpcm(int blocks, double step, double amplitude) {
  std::vector<i16> samples;
  for (int i = 0; i < 28 * blocks; ++i) samples.push_back(static_cast<i16>(amplitude * std::sin(i * step)));
  std::vector<u8> flags(static_cast<std::size_t>(blocks), 0);
  flags.back() = 1;
  return test_support::encode_vag(samples, flags);
}

// A bank holding the tones as its waves 0, 1, ...
sw::ZqvdImage tone_bank(const std::string& name, const std::vector<std::vector<u8>>& tones) {
  sw::ZqvdImage image;
  image.name = name;
  for (const std::vector<u8>& tone : tones) {
    sw::ZqvdWave wave;
    wave.name = name + "_" + std::to_string(image.waves.size());
    wave.end = static_cast<i32>(tone.size() / 16 * 28);
    wave.data_size = static_cast<u32>(tone.size());
    wave.data_offset = static_cast<u32>(image.body.size());
    image.body.insert(image.body.end(), tone.begin(), tone.end());
    image.waves.push_back(wave);
  }
  return image;
}

// The music pair of name 0: a header whose one wave is the ATRAC3 file that the body holds.
sw::ZqvdImage music_header(const At3Wave& music, u32 fact_samples) {
  sw::ZqvdImage image;
  image.name = "bgm";
  image.inline_body = false;
  sw::ZqvdWave wave;
  wave.name = "music_00";
  wave.format = 4;
  wave.channels = 2;
  wave.param1 = 66;  // kbit/s of the 192-byte joint stereo frames
  wave.param2 = wave.data_size = static_cast<u32>(music.file.size());
  wave.end = static_cast<i32>(fact_samples);
  image.waves = {wave};
  return image;
}

std::string text_of(const sw::ZqvdImage& image) {
  const std::vector<u8> bytes = sw::write_zqvd(image);
  return {bytes.begin(), bytes.end()};
}

// The tones of character 1's voices (slot 6) and of the sequence sounds (slot 16).
struct Tones {
  std::vector<u8> voice0 = sine_adpcm(12, 0.05, 9000), voice1 = sine_adpcm(9, 0.21, 6000);
  std::vector<u8> low = sine_adpcm(16, 0.02, 12000), high = sine_adpcm(10, 0.33, 7000);
  std::vector<u8> seq = sine_adpcm(8, 0.11, 10000);
};

// The sequence sounds: set 0 a note of two regions, each of its own wave, root, level, pan and
// envelope; set 1 one region of defaults. Sequence 0 (SESQ, 1000 ticks a second) plays notes
// 60 and 48 of set 1 200 ms apart; sequence 1 (MIDI, 480 ticks a quarter note at 120 a minute)
// takes program 1, plays note 60 at velocity 100, ends it 100 ms later and 100 ms after that
// plays 72 at velocity 64.
sw::ZqvdImage sequence_bank(const Tones& t) {
  sw::ZqvdImage image = tone_bank("sesq", {t.low, t.high, t.seq});
  sw::ZqvdRegion first, second, plain;
  first.flags = second.flags = 1;  // the region's own volume and pan
  first.wave = 0;
  first.root_note = 60;
  first.volume = 3000;
  first.pan = 1024;
  first.envelope1 = 0x3A8F;
  first.envelope2 = 0x1FC0;
  second.wave = 1;
  second.root_note = 84;
  second.volume = 2500;
  second.pan = -1500;
  plain.wave = 2;
  image.region_sets = {{first, second}, {plain}};
  const auto N = [](i32 v) { return sw::sesq_number(v); };
  sw::SesqList sesq;
  sesq.command(0xd0, {N(1), N(1), N(60)}).command(0xf1, {N(200)}).command(0xd0, {N(2), N(1), N(48)});
  sesq.command(0xf1, {N(300)}).command(0xff);
  sw::MidiList midi;
  midi.event(0, {0xC0, 1}).event(0, {0x90, 60, 100}).event(96, {0x80, 60, 0}).event(96, {0x90, 72, 64});
  midi.event(192, {0xFF, 0x2F, 0x00});
  sw::ZqvdSequence s0, s1;
  s0.division = 1000;
  s0.events = sesq.bytes();
  s1.format = 1;
  s1.division = 480;
  s1.events = midi.bytes();
  image.sequence_sets = {{true, {s0, s1}}};
  return image;
}

// One sound of the capture: found from its first sound at or after `from`, compared with the
// reference's; where the next search starts.
std::size_t expect_heard(const std::vector<i16>& capture, std::size_t from, const std::vector<Voice>& voices,
                         const std::string& what, std::size_t* at = nullptr) {
  const std::size_t length = kBlock * 8;
  std::size_t first = 0;
  const std::vector<i16> heard = from_first_sound(capture, length, from, &first);
  const std::vector<i16> expected = from_first_sound(reference_of(voices, 16), length);
  EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](i16 s) { return s != 0; }), 100) << what;
  EXPECT_EQ(std::count(expected.end() - static_cast<long>(kBlock), expected.end(), 0), static_cast<long>(kBlock))
      << what << " has ended within its length";
  for (std::size_t i = 0; i < length; ++i) {
    if (heard[i] != expected[i]) {
      ADD_FAILURE() << what << ": sample " << i << " is " << heard[i] << ", computed " << expected[i];
      break;
    }
  }
  if (at != nullptr) *at = first;
  return first + length;
}

class SoundManagerHeard : public ::testing::Test {
 protected:
  SoundManagerHeard() {
    test_support::GameDiscSpec disc;
    disc.game_data = true;
    const std::string data(talvok::disc_writer::kGameDataFolder);
    const std::string music_path = data + "snd/bgm/" + talvok::disc_writer::kTestMusicName;
    disc.extra_files = {
        {data + "snd/se/chr/" + character_code(SOUND_GAME_DATA_DIR, 1) + "/3001.sgd",
         text_of(tone_bank("voice", {t_.voice0, t_.voice1}))},
        {data + "snd/sesq.sgd", text_of(sequence_bank(t_))},
        {music_path + ".sgh", text_of(music_header(music_, kMusicFact))},
        {music_path + ".sgb", std::string(music_.file.begin(), music_.file.end())}};
    image_ = test_support::write_image(dir_.path() / "disc.iso", test_support::build_game_disc(disc)).string();
    GuestWrites input;
    input.put_word(symbols::sym_snd_case, kHeardCase);
    input.save(dir_.path() / "input.bin");
    std::filesystem::create_directories(dir_.path() / "packs");
  }

  // The pause sound, SndPlay(6): slot 0's wave 6 at the scaled level 100 x 128 / 100.
  static Voice pause_sound() { return wave_voice(bytes_of(talvok::disc_writer::bank_tone_adpcm(6)), 128); }

  // Music 0 from its first sound: libavcodec's decode of the body's ATRAC3 frames at the music
  // level 96 (x 32 in the sound, in the middle), the whole wave and some silence after it.
  std::vector<i16> music_heard() const {
    const int gain = model_pan(96 * 32, 96 * 32, 0, 1, 0, false).left;
    return from_first_sound(slot_output(layer_samples(music_, kMusicFact), 0x1000, kMusicHeard + 4096, gain),
                            2 * kMusicHeard);
  }

  test_support::TempDir dir_;
  const Tones t_;
  const At3Wave music_ = heard_atrac3_wave(kMusicFrames, kMusicFact);
  std::string image_;
};

TEST_F(SoundManagerHeard, TheCaptureHoldsEachSoundAsComputedAndRepeats) {
  const Tones& t = t_;
  std::string captures[2];
  for (int run = 0; run < 2; ++run) {
    captures[run] = heard_capture(dir_, image_, std::to_string(run));
    ASSERT_GT(captures[run].size(), 44u);
  }
  EXPECT_EQ(captures[0], captures[1]) << "two runs, one capture";
  const std::vector<i16> capture = samples_of(captures[0]);

  std::size_t next = expect_heard(capture, 0, {pause_sound()}, "SndPlay(6)");
  // Entries 0 and 1 of player 0's voice slot, two ring voices at the scaled level.
  next = expect_heard(capture, next, {wave_voice(t.voice0, 128), wave_voice(t.voice1, 128)}, "the voices");
  // Note 72 of set 0: an octave above the first region's root, two below the second's; each
  // region's volume and pan at the full velocity level, the first with its own envelope.
  Voice first = voice_at(t.low, 3000, 3000, 1024, 8192);
  first.adsr1 = 0x3A8F;
  first.adsr2 = 0x1FC0;
  next = expect_heard(capture, next, {first, voice_at(t.high, 2500, 2500, -1500, 2048)}, "the two-region note");
  // The SESQ notes at the full velocity level, 200 ms apart.
  std::size_t note_at = 0, later_at = 0;
  next = expect_heard(capture, next, {voice_at(t.seq, 4096, 4096, 0, 4096)}, "SESQ note 60", &note_at);
  next = expect_heard(capture, next, {voice_at(t.seq, 4096, 4096, 0, 2048)}, "SESQ note 48", &later_at);
  const long frame = 736, block = 256;  // a game frame's samples and an output block's
  EXPECT_LE(std::labs(static_cast<long>(later_at - note_at) / 2 - 8820), frame + block);
  // The MIDI notes at velocity x 32, 200 ms apart.
  next = expect_heard(capture, next, {voice_at(t.seq, 3200, 3200, 0, 4096)}, "MIDI note 60", &note_at);
  next = expect_heard(capture, next, {voice_at(t.seq, 2048, 2048, 0, 8192)}, "MIDI note 72", &later_at);
  EXPECT_LE(std::labs(static_cast<long>(later_at - note_at) / 2 - 8820), frame + block);
  // Music command 0, and the pause sound again while the music plays: the music from its first
  // sound, and the rest the pause sound from its own.
  std::size_t music_at = 0;
  const std::vector<i16> heard_music = from_first_sound(capture, 2 * kMusicHeard, next, &music_at);
  const std::vector<i16> music = music_heard();
  ASSERT_GT(std::count_if(music.begin(), music.end(), [](i16 v) { return v != 0; }), 2 * 8192);
  std::vector<i16> rest(heard_music.size());
  for (std::size_t i = 0; i < rest.size(); ++i) rest[i] = static_cast<i16>(heard_music[i] - music[i]);
  std::size_t effect_at = 0;
  expect_heard(rest, 0, {pause_sound()}, "SndPlay(6) over the music", &effect_at);
  EXPECT_GT(effect_at, 2u * 2048) << "the pause sound begins well inside the music";
  EXPECT_EQ(std::count(rest.begin() + static_cast<long>(effect_at + kBlock * 8), rest.end(), 0),
            rest.end() - (rest.begin() + static_cast<long>(effect_at + kBlock * 8)))
      << "the music as computed";
  next = music_at + 2 * kMusicHeard;
  EXPECT_EQ(std::count(capture.begin() + static_cast<long>(std::min(next, capture.size())), capture.end(), 0),
            capture.end() - (capture.begin() + static_cast<long>(std::min(next, capture.size()))))
      << "nothing after the last sound";
}

// What a pack track standing in for the music makes of the capture without the pack. From the
// first SAS grain mixed after the music file opened (at sample `first`) the jukebox's gain
// moves 1/4410 a frame towards its target, which stays 1 until a quarter of a second without
// the game's music; while the gain is above 0 every frame takes the track's next one. Only the
// grains mixed over the game's music (`music_from` to `music_to`, the samples of the music as
// heard in `music`) carry the game's volume 4096: there the track's frame times the gain takes
// the music's place; the plain grains around them have volume 0 and stay as they were.
struct PackSpan {
  std::size_t first, music_from, music_to;
};

std::vector<i16> with_pack(const std::vector<i16>& plain, const std::vector<i16>& music, const std::vector<i16>& track,
                           const PackSpan& span) {
  std::vector<i16> out = plain;
  float gain = 0;
  u32 silence = 0;
  std::size_t frame = 0;
  for (std::size_t grain = span.first; grain + kBlock <= plain.size(); grain += kBlock) {
    const bool over_music = grain >= span.music_from && grain < span.music_to;
    const bool sounding = over_music && std::any_of(music.begin() + static_cast<long>(grain),
                                                    music.begin() + static_cast<long>(grain + kBlock),
                                                    [](i16 v) { return v != 0; });
    silence = sounding ? 0 : std::min(silence + 256, talvok::kBgmSilenceCap);
    const float target = silence < talvok::kBgmSilenceHold ? 1.0f : 0.0f;
    for (std::size_t i = grain; i < grain + kBlock; i += 2) {
      if (gain < target) gain = std::min(target, gain + talvok::kBgmGainStep);
      if (gain > target) gain = std::max(target, gain - talvok::kBgmGainStep);
      const bool from_track = gain > 0 && 2 * frame + 1 < track.size();
      for (std::size_t side = 0; over_music && side < 2; ++side) {
        const int pack = from_track ? static_cast<int>(static_cast<float>(track[2 * frame + side]) * gain) : 0;
        out[i + side] = static_cast<i16>(std::clamp(plain[i + side] - music[i + side] + pack, -32768, 32767));
      }
      if (gain > 0) ++frame;
    }
  }
  return out;
}

TEST_F(SoundManagerHeard, APackTrackStandsInForTheMusicAndTheEffectsStay) {
  test_support::OggSpec spec;
  spec.frames = 60000;
  const std::vector<u8> ogg = test_support::write_ogg(spec);
  dir_.write_file(std::string("packs/P/") + talvok::disc_writer::kTestMusicName + ".ogg",
                  std::string(ogg.begin(), ogg.end()));
  const std::vector<i16> track = test_support::decode_ogg_stereo(ogg);
  std::string printed;
  const std::vector<i16> plain = samples_of(heard_capture(dir_, image_, "plain"));
  const std::vector<i16> packed = samples_of(heard_capture(dir_, image_, "pack", "P", &printed));
  EXPECT_NE(printed.find(std::string("[bgm] ") + talvok::disc_writer::kTestMusicName + " -> " +
                         talvok::disc_writer::kTestMusicName + ".ogg (P)\n"),
            std::string::npos)
      << printed;
  ASSERT_EQ(packed.size(), plain.size());
  // Before the grains mixed over the game's music and after them every effect is as it was.
  const auto differs = std::mismatch(plain.begin(), plain.end(), packed.begin());
  ASSERT_NE(differs.first, plain.end()) << "the pack is heard";
  const std::size_t changed = static_cast<std::size_t>(differs.first - plain.begin());
  std::size_t last = plain.size();
  while (last > changed && plain[last - 1] == packed[last - 1]) --last;
  // The game's music as heard, in place, from its first sound.
  std::size_t music_at = 0;
  from_first_sound(plain, 1, changed / kBlock * kBlock, &music_at);
  EXPECT_EQ(music_at / kBlock, changed / kBlock) << "the pack takes over with the game's music";
  const std::vector<i16> heard_music = music_heard();
  std::vector<i16> music(plain.size(), 0);
  std::copy_n(heard_music.begin(), std::min(heard_music.size(), plain.size() - music_at),
              music.begin() + static_cast<long>(music_at));
  // The grain the music file opened in is not in the capture: it is the one whose fade-in
  // gives the capture, within the fade's length before the music.
  PackSpan span{0, changed / kBlock * kBlock, (last + kBlock - 1) / kBlock * kBlock};
  EXPECT_GE(span.music_to - span.music_from, 2 * kMusicFact) << "the track plays as long as the game's music";
  bool matched = false;
  for (std::size_t back = 0; !matched && back <= 20 && back * kBlock <= span.music_from; ++back) {
    span.first = span.music_from - back * kBlock;
    matched = with_pack(plain, music, track, span) == packed;
  }
  EXPECT_TRUE(matched) << "the capture is the game's effects with the pack's track in the music's place";
}

}  // namespace
