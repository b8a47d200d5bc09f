// The demo's sounds told apart in a free battle's capture (TALVOK_AUDIO_WAV): each voice the SAS
// trace shows keyed is named by its bytes in the game's memory, which are one entry's of the
// disc's banks as the disc writer makes them, and that entry's decoded wave is heard where it
// keyed, by normalised cross-correlation, while the other entries' stay below. The title's
// music, decoded from the disc's own ATRAC3 body, is heard while the title shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "demo_sas_trace.h"
#include "demo_sound_capture.h"
#include "direct_decode.h"
#include "talvok/disc_writer/sound_banks.h"

namespace {

using namespace demo_screens;
using namespace demo_sound_capture;
using demo_sas_trace::KeyOn;

// The common bank's entries the title's and the fighters' scripts play (the computer's hit
// effect plays entry 0 with the hit tone).
constexpr int kCursor = 0, kConfirm = 1, kHit = 2, kGuard = 3;
constexpr int kBankEntries = 24;
// An entry's wave where it sounds, over the music and the others keyed with it, reaches 0.6
// (0.64 to 1.0 as measured); where it does not, another entry or the music alone stays below
// 0.4 (at most 0.24).
constexpr double kHeard = 0.6, kUnheard = 0.4;
// The music's own decode against the title's sound, where it is all there is (1.0; 0.23 with
// the music played at half its pitch).
constexpr double kMusicHeard = 0.9;

std::vector<kelprun::u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The bank entry whose tone the key-on's wave holds in the game's memory, or -1.
int entry_of(const demo_memory::UserMemory& m, const demo_sas_trace::Wave& wave) {
  const std::vector<kelprun::u8> keyed = bytes_at(m, wave.address, wave.size);
  for (int entry = 0; entry < kBankEntries; ++entry)
    if (bytes_of(talvok::disc_writer::bank_tone_adpcm(entry)) == keyed) return entry;
  return -1;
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
  int entry, frame;
};

TEST(DemoSoundEntries, TheTitlesMusicTheMenuTonesAndTheHitToneAreEachHeardWhereTheyPlayAndNoOtherEntryIs) {
  const Capture run = play();
  const std::vector<int16_t> left = left_channel(run.wav);
  ASSERT_GT(left.size(), static_cast<std::size_t>(kLastMark * kSamplesPerFrame)) << run.out;
  std::vector<std::vector<double>> waves;
  for (int entry = 0; entry < kBankEntries; ++entry)
    waves.push_back(decoded(bytes_of(talvok::disc_writer::bank_tone_adpcm(entry))));

  std::vector<Keyed> keyed;
  for (const KeyOn& k : demo_sas_trace::key_ons(run.out)) {
    if (k.frame < kFirstMark || k.frame >= kLastMark) continue;
    const int entry = entry_of(run.memory, k.wave);
    EXPECT_GE(entry, 0) << "a voice of no bank entry at 0x" << std::hex << k.wave.address;
    keyed.push_back({entry, k.frame});
  }

  const std::vector<Change> screens = screen_changes(run.out);
  const int title = opened(screens, kTitle), menu = opened(screens, kModeMenu),
            select = opened(screens, kCharacterSelect), battle = opened(screens, round_fought(1));
  ASSERT_TRUE(title > 0 && title < menu && menu < select && select < battle && battle < kLastMark) << run.out;

  // The title: its music, and nothing keyed.
  {
    const Span shown{title - kCaptureLag, menu - kCaptureLag - 2 * kSlack};
    for (const Keyed& k : keyed) EXPECT_FALSE(heard(k.frame).overlaps(shown)) << "entry " << k.entry << " keyed";
    const std::vector<double> phrase = first_notes();
    ASSERT_EQ(phrase.size(), 4096u);
    EXPECT_GT(best_correlation(left, phrase, shown), kMusicHeard);
    for (int entry : {kCursor, kConfirm, kHit})
      EXPECT_LT(best_correlation(left, waves[entry], shown), kUnheard) << "entry " << entry;
  }

  // The confirm tone keys as a press opens a screen, in the frame its word is stored.
  for (unsigned screen : {kModeMenu, kCharacterSelect, kStageSelect, kReady, round_fought(1)}) {
    const int at = opened(screens, screen);
    EXPECT_TRUE(std::any_of(keyed.begin(), keyed.end(), [&](const Keyed& k) {
      return k.entry == kConfirm && k.frame < at && k.frame >= at - kMarkStep;
    })) << "no confirm tone as screen " << screen << " opened at frame " << at;
  }

  // Every key-on is one of these: its entry heard where it keyed, the ones it is told from not.
  const struct {
    int entry;
    const char* name;
    std::vector<int> others;
    int from, to;  // the screens' frames its key-ons fall in
    std::size_t least, most;
  } sounds[] = {
      {kCursor, "the cursor tone, down and back up on the mode menu", {kConfirm, kHit}, menu, select, 2, 2},
      {kConfirm, "the confirm tone", {kCursor, kHit}, title, battle + kMarkStep, 5, 5},
      // The computer's punches land about every 44 frames from frame 456.
      {kHit, "the hit tone", {kConfirm, kGuard}, battle, kLastMark, 3, 4},
      {kCursor, "the hit effect's sound", {kConfirm, kGuard}, battle, kLastMark, 3, 4},
  };
  std::size_t told = 0;
  for (const auto& sound : sounds) {
    SCOPED_TRACE(sound.name);
    std::size_t count = 0;
    for (const Keyed& k : keyed) {
      if (k.entry != sound.entry || k.frame < sound.from - kMarkStep || k.frame >= sound.to) continue;
      SCOPED_TRACE("keyed after frame " + std::to_string(k.frame));
      ++count;
      EXPECT_GT(best_correlation(left, waves[sound.entry], heard(k.frame)), kHeard);
      for (int other : sound.others)
        EXPECT_LT(best_correlation(left, waves[other], heard(k.frame)), kUnheard) << "entry " << other;
    }
    EXPECT_GE(count, sound.least);
    EXPECT_LE(count, sound.most);
    told += count;
  }
  EXPECT_EQ(told, keyed.size()) << run.out;
}

}  // namespace
