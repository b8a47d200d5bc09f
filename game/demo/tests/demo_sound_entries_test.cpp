// The demo's sounds told apart in a free battle's capture (TALVOK_AUDIO_WAV): each voice the SAS
// trace shows keyed is named by its bytes in the game's memory, which are one entry's of the
// disc's banks or of a fighter's voice bank as the disc writer makes them, and that entry's
// decoded wave is heard where it keyed, by normalised cross-correlation, while the other
// entries' stay below. The title's music, decoded from the disc's own ATRAC3 body, is heard
// while the title shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demo_sas_trace.h"
#include "demo_sound_capture.h"
#include "direct_decode.h"
#include "talvok/disc_writer/sound_banks.h"

namespace {

using namespace demo_screens;
using namespace demo_sound_capture;
using demo_sas_trace::KeyOn;

// A keyed wave: entry `entry` of the common bank (set kCommon) or of voice set `set`, the
// voice bank of one of the demo's fighters.
struct Sound {
  int set, entry;
  bool operator==(const Sound&) const = default;
};
constexpr int kCommon = -1, kVoiceSets = 4;
constexpr Sound kNoSound{-2, -1};
// The common bank's entries the title's and the fighters' scripts play (the computer's hit
// effect plays entry 0 with the hit tone).
constexpr Sound kCursor{kCommon, 0}, kConfirm{kCommon, 1}, kHit{kCommon, 2}, kGuard{kCommon, 3};
constexpr int kBankEntries = 24;
// A voice bank's entries: a fighter hurt, knocked out, knocked out by the match's winning
// blow, and its win.
constexpr int kHurtVoice = 0, kKnockedOutVoice = 1, kMatchLostVoice = 2, kWonVoice = 3;
// The pad's fighter, the first character, speaks voice set 0.
constexpr int kPadVoices = 0;
constexpr Sound voice(int set, int entry) { return {set, entry}; }
// An entry's wave where it sounds, over the music and the others keyed with it, reaches kHeard
// (0.64 to 1.0 as measured, a fighter's voice 0.86 to 0.89); where it does not, another entry
// or the music alone stays below kUnheard (at most 0.24).
// The music's own decode against the title's sound, where it is all there is (1.0; 0.23 with
// the music played at half its pitch).
constexpr double kMusicHeard = 0.9;

std::vector<kelprun::u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string adpcm_of(const Sound& sound) {
  return sound.set == kCommon ? talvok::disc_writer::bank_tone_adpcm(sound.entry)
                              : talvok::disc_writer::voice_adpcm(sound.set, sound.entry);
}

std::vector<double> wave_of(const Sound& sound) { return decoded(bytes_of(adpcm_of(sound))); }

// The entry whose wave the key-on's wave holds in the game's memory, or kNoSound.
Sound sound_of(const demo_memory::UserMemory& m, const demo_sas_trace::Wave& wave) {
  const std::vector<kelprun::u8> keyed = bytes_at(m, wave.address, wave.size);
  for (int entry = 0; entry < kBankEntries; ++entry)
    if (bytes_of(adpcm_of({kCommon, entry})) == keyed) return {kCommon, entry};
  for (int set = 0; set < kVoiceSets; ++set)
    for (int entry = 0; entry < talvok::disc_writer::kVoiceEntries; ++entry)
      if (bytes_of(adpcm_of(voice(set, entry))) == keyed) return voice(set, entry);
  return kNoSound;
}

std::string name_of(const Sound& sound) {
  return (sound.set == kCommon ? std::string("common entry ") : "voice set " + std::to_string(sound.set) + " entry ") +
         std::to_string(sound.entry);
}

// The title tune's first note ending, the silent frame after it and the second note starting,
// decoded (four frames of the left channel; the decoder's output runs a frame behind).
std::vector<double> first_notes() {
  std::string body;
  for (const auto& [path, bytes] : talvok::disc_writer::sound_files())
    if (path.ends_with(".sgb")) body = bytes;
  const std::size_t data = body.find("data");
  EXPECT_NE(data, std::string::npos);
  constexpr std::size_t kFrameBytes = 384;
  std::vector<std::vector<kelprun::u8>> frames;
  for (std::size_t at = data + 8; frames.size() < 13 && at + kFrameBytes <= body.size(); at += kFrameBytes)
    frames.push_back(bytes_of(body.substr(at, kFrameBytes)));
  const auto decoded = talvok::test::direct_decode({talvok::kCodecAtrac3, 2, kFrameBytes, 0}, frames);
  std::vector<double> phrase;
  for (std::size_t f = 9; f < decoded.size(); ++f)
    for (std::size_t i = 0; i < decoded[f].size(); i += 2) phrase.push_back(decoded[f][i]);
  return phrase;
}

struct Keyed {
  Sound sound;
  int frame;
};

// The run's key-ons between its first and last marks, each named by its wave's bytes.
std::vector<Keyed> keyed_sounds(const Capture& run, int last_mark) {
  std::vector<Keyed> keyed;
  for (const KeyOn& k : demo_sas_trace::key_ons(run.out)) {
    if (k.frame < kFirstMark || k.frame >= last_mark) continue;
    const Sound sound = sound_of(run.memory, k.wave);
    EXPECT_NE(sound, kNoSound) << "a voice of no bank entry at 0x" << std::hex << k.wave.address;
    keyed.push_back({sound, k.frame});
  }
  return keyed;
}

// The sound heard where it keyed after `frame`, and each of `others` not.
void expect_heard_alone(const std::vector<int16_t>& capture, const Sound& sound, int frame,
                        const std::vector<Sound>& others) {
  SCOPED_TRACE(name_of(sound) + " keyed after frame " + std::to_string(frame));
  EXPECT_GT(best_correlation(capture, wave_of(sound), heard(frame)), kHeard);
  for (const Sound& other : others)
    EXPECT_LT(best_correlation(capture, wave_of(other), heard(frame)), kUnheard) << name_of(other);
}

TEST(DemoSoundEntries, TheTitlesMusicTheMenuTonesAndTheHitToneAreEachHeardWhereTheyPlayAndNoOtherEntryIs) {
  const Capture run = play();
  const std::vector<int16_t> left = left_channel(run.wav);
  ASSERT_GT(left.size(), static_cast<std::size_t>(kLastMark * kSamplesPerFrame)) << run.out;
  const std::vector<Keyed> keyed = keyed_sounds(run, kLastMark);

  const std::vector<Change> screens = screen_changes(run.out);
  const int title = opened(screens, kTitle), menu = opened(screens, kModeMenu),
            select = opened(screens, kCharacterSelect), battle = opened(screens, round_fought(1));
  ASSERT_TRUE(title > 0 && title < menu && menu < select && select < battle && battle < kLastMark) << run.out;

  // The title: its music, and nothing keyed.
  {
    const Span shown{title - kCaptureLag, menu - kCaptureLag - 2 * kSlack};
    for (const Keyed& k : keyed) EXPECT_FALSE(heard(k.frame).overlaps(shown)) << name_of(k.sound) << " keyed";
    const std::vector<double> phrase = first_notes();
    ASSERT_EQ(phrase.size(), 4096u);
    EXPECT_GT(best_correlation(left, phrase, shown), kMusicHeard);
    for (const Sound& sound : {kCursor, kConfirm, kHit, voice(kPadVoices, kHurtVoice)})
      EXPECT_LT(best_correlation(left, wave_of(sound), shown), kUnheard) << name_of(sound);
  }

  // The confirm tone keys as a press opens a screen, in the frame its word is stored.
  for (unsigned screen : {kModeMenu, kCharacterSelect, kStageSelect, kReady, round_fought(1)}) {
    const int at = opened(screens, screen);
    EXPECT_TRUE(std::any_of(keyed.begin(), keyed.end(), [&](const Keyed& k) {
      return k.sound == kConfirm && k.frame < at && k.frame >= at - kMarkStep;
    })) << "no confirm tone as screen " << screen << " opened at frame " << at;
  }

  // Every key-on is one of these: its entry heard where it keyed, the ones it is told from not.
  const struct {
    Sound sound;
    const char* name;
    std::vector<Sound> others;
    int from, to;  // the screens' frames its key-ons fall in
    std::size_t least, most;
  } sounds[] = {
      {kCursor, "the cursor tone, down and back up on the mode menu", {kConfirm, kHit}, menu, select, 2, 2},
      {kConfirm, "the confirm tone", {kCursor, kHit}, title, battle + kMarkStep, 5, 5},
      // The computer's punches land about every 44 frames from frame 456.
      {kHit, "the hit tone", {kConfirm, kGuard}, battle, kLastMark, 3, 4},
      {kCursor, "the hit effect's sound", {kConfirm, kGuard}, battle, kLastMark, 3, 4},
      // With each a cry of the fighter hit, told from its other voices and the other sets'.
      {voice(kPadVoices, kHurtVoice),
       "the pad's fighter's hurt voice",
       {voice(kPadVoices, kKnockedOutVoice), voice(kPadVoices, kWonVoice), voice(1, kHurtVoice), voice(2, kHurtVoice),
        voice(3, kHurtVoice)},
       battle,
       kLastMark,
       3,
       4},
  };
  std::size_t told = 0;
  for (const auto& sound : sounds) {
    SCOPED_TRACE(sound.name);
    std::size_t count = 0;
    for (const Keyed& k : keyed) {
      if (k.sound != sound.sound || k.frame < sound.from - kMarkStep || k.frame >= sound.to) continue;
      ++count;
      expect_heard_alone(left, sound.sound, k.frame, sound.others);
    }
    EXPECT_GE(count, sound.least);
    EXPECT_LE(count, sound.most);
    told += count;
  }
  EXPECT_EQ(told, keyed.size()) << run.out;
}

// The whole match of the flow test, marked to the result: the computer knocks the pad's fighter
// out in both rounds (near frames 690 and 1080), the result opens near frame 1170.
constexpr int kMatchMarks = 1200;
constexpr const char* kMatchDispatches = "600000";  // about frame 1290: room for the game to grow

// At each K.O. the fighter knocked out cries its K.O. voice (the game's own, from its voice
// table: the one of the match's winning blow in the second round), in place of a hurt voice,
// and the winner its win voice as it raises its fist; the computer's fighter, never hit, says
// nothing else, and every hurt voice of the pad's fighter comes with a hit tone.
TEST(DemoSoundEntries, TheFighterKnockedOutCriesAndTheWinnerCheersAtEachKO) {
  const Capture run = play({}, {demo_child::kFreeBattle, kMatchMarks, kMatchDispatches});
  const std::vector<int16_t> left = left_channel(run.wav);
  const std::vector<Change> screens = screen_changes(run.out);
  const int first = opened(screens, knocked_out(1)), second = opened(screens, knocked_out(2)),
            result = opened(screens, kResult);
  ASSERT_TRUE(first > 0 && first < second && second < result && result < kMatchMarks) << run.out;
  ASSERT_GT(left.size(), static_cast<std::size_t>((second - kCaptureLag + kSlack) * kSamplesPerFrame) +
                             wave_of(voice(kPadVoices, kWonVoice)).size())
      << run.out;
  const std::vector<Keyed> keyed = keyed_sounds(run, kMatchMarks);

  int winner = -1;
  for (const Keyed& k : keyed)
    if (k.sound.set != kCommon && k.sound.entry == kWonVoice) winner = k.sound.set;
  ASSERT_GE(winner, 0) << "no win voice";
  EXPECT_NE(winner, kPadVoices);
  const std::vector<Sound> pad_voices = {voice(kPadVoices, kHurtVoice), voice(kPadVoices, kKnockedOutVoice),
                                         voice(kPadVoices, kMatchLostVoice), voice(kPadVoices, kWonVoice)};
  const std::vector<Sound> winner_voices = {voice(winner, kHurtVoice), voice(winner, kKnockedOutVoice),
                                            voice(winner, kMatchLostVoice), voice(winner, kWonVoice)};
  // Around each K.O.: its own voices once each, heard apart from the fighters' other voices;
  // the cry as the K.O. is stored, the win voice 20 of the game's frames into the pose (frame
  // 704 and 1100 as measured).
  for (const auto& [ko, cry] : {std::pair{first, kKnockedOutVoice}, std::pair{second, kMatchLostVoice}}) {
    SCOPED_TRACE("the K.O. at frame " + std::to_string(ko));
    for (const auto& [expected, from, to] : {std::tuple{voice(kPadVoices, cry), ko - kMarkStep, ko + 2 * kMarkStep},
                                             std::tuple{voice(winner, kWonVoice), ko + 16, ko + 26}}) {
      std::vector<int> at;
      for (const Keyed& k : keyed)
        if (k.sound == expected && k.frame >= ko - kMarkStep && k.frame < ko + 40) at.push_back(k.frame);
      ASSERT_EQ(at.size(), 1u) << name_of(expected);
      EXPECT_GE(at[0], from) << name_of(expected);
      EXPECT_LT(at[0], to) << name_of(expected);
      std::vector<Sound> others;
      for (const Sound& other : expected.set == winner ? pad_voices : winner_voices)
        if (other != voice(kPadVoices, cry) && other != voice(winner, kWonVoice)) others.push_back(other);
      for (const Sound& other : expected.set == winner ? winner_voices : pad_voices)
        if (other != expected) others.push_back(other);
      expect_heard_alone(left, expected, at[0], others);
    }
  }

  std::size_t voices = 0, hurt = 0;
  for (const Keyed& k : keyed) {
    if (k.sound.set == kCommon) continue;
    ++voices;
    if (k.sound != voice(kPadVoices, kHurtVoice)) continue;
    ++hurt;
    EXPECT_TRUE(k.frame < first - kMarkStep || k.frame > first + kMarkStep) << "a hurt voice at the K.O.";
    EXPECT_TRUE(k.frame < second - kMarkStep || k.frame > second + kMarkStep) << "a hurt voice at the K.O.";
    EXPECT_TRUE(std::any_of(keyed.begin(), keyed.end(), [&](const Keyed& tone) {
      return tone.sound == kHit && std::abs(tone.frame - k.frame) <= kMarkStep;
    })) << "a hurt voice without a hit after frame "
        << k.frame;
  }
  EXPECT_GE(hurt, 6u);
  EXPECT_EQ(voices, hurt + 4) << "the hurt voices, two K.O. voices and two win voices";
}

}  // namespace
