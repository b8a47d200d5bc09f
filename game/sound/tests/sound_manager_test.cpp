// The game sound manager (sound_manager_program.cpp) on the booted kernel over a synthetic game
// disc with its sound banks: the boot's slots, the plays and stops of each slot role and their
// levels, the voice rings dropping and stealing, refused and failed slot loads and the blocks
// they free, the music commands with names in and outside the table, the system-voice reload,
// the frame step over the clock's wrap and the delayed music requests.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "character_codes.h"
#include "tone_bank.h"
#include "kelprun/hle.h"
#include "sound_manager_program_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio.h"
#include "talvok/disc_writer/game_disc.h"
#include "talvok/io/disc_state.h"

namespace {

using kelprun::i32;
using kelprun::u32;
namespace symbols = recompiled_sound_manager_program::symbols;

constexpr i32 kNone = -1;
constexpr u32 kEnd = 0xE0D;
enum Case { kBoot, kPlays, kRings, kSlots, kMusic, kSysVoice, kFrame, kQueue, kHeard, kSetup };

struct SoundRun {
  std::string stop;
  std::vector<i32> words;
  std::size_t at = 0;
  i32 next() { return at < words.size() ? words[at++] : static_cast<i32>(0xBAD0BAD0u); }
};

SoundRun run_case(Case which) {
  talvok::disc_writer::GameDiscSpec spec;
  spec.game_data = true;
  const std::string data(talvok::disc_writer::kGameDataFolder);
  spec.extra_files = {{data + "snd/se/chr/" + zqv_test::character_code(SOUND_GAME_DATA_DIR, 1) + "/3000.sgd", zqv_test::tone_bank(32)},
                      {data + "snd/sesq.sgd", "not a sound bank at all"}};
  test_support::TempDir dir;
  const auto path = dir.path() / "disc.iso";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string image = talvok::disc_writer::build_game_disc(spec);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  const test_support::RecompiledRun r = test_support::run_booted(
      sound_manager_program_program(),
      [&](kelprun::Runtime& runtime) {
        test_support::install_disc(runtime, path);
        talvok::install_audio(runtime);
        runtime.memory.store32(symbols::sym_snd_case, static_cast<u32>(which));
        const kelprun::HleHandler clock = *runtime.hle_table.find("ThreadManForUser", 0x369ED59D)->handler;
        kelprun::register_hle(runtime, "ThreadManForUser", 0x369ED59D,
                              [clock](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                                clock(rt, ctx);
                                ctx.v0() += rt.memory.load32(symbols::sym_snd_clock_offset);
                              });
      },
      200000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
  SoundRun out;
  out.stop = r.stop_reason;
  out.words.resize(r.result.size() / 4);
  if (!out.words.empty()) std::memcpy(out.words.data(), r.result.data(), out.words.size() * 4);
  for (std::size_t i = 0; i < out.words.size(); ++i) {
    if (static_cast<u32>(out.words[i]) == kEnd) {
      out.words.resize(i + 1);
      break;
    }
  }
  return out;
}

struct Slot {
  i32 resource, data, last;
};
Slot slot(SoundRun& r) { return {r.next(), r.next(), r.next()}; }

struct Sound {
  i32 id, resource = kNone, wave = kNone, flags = kNone, volume = kNone;
};
Sound sound(SoundRun& r) {
  Sound s{r.next()};
  s.resource = r.next();
  if (s.resource == kNone) return s;
  s.wave = r.next();
  s.flags = r.next();
  s.volume = r.next();
  return s;
}

struct Ring {
  std::vector<i32> voices;
  i32 next;
};
Ring ring(SoundRun& r) {
  Ring out;
  for (int i = 0; i < 8; ++i) out.voices.push_back(r.next());
  out.next = r.next();
  return out;
}

struct Boot {
  u32 heap_before;
  i32 running, music_level;
  Slot slots[3];
  i32 waves[3];
  i32 open_packs;
  u32 heap_after;
};
Boot boot(SoundRun& r) {
  Boot b{};
  b.heap_before = static_cast<u32>(r.next());
  b.running = r.next();
  b.music_level = r.next();
  for (int i = 0; i < 3; ++i) {
    b.slots[i] = slot(r);
    b.waves[i] = r.next();
  }
  b.open_packs = r.next();
  b.heap_after = static_cast<u32>(r.next());
  return b;
}

// A level of 1/128 as the library keeps it (4096 = 1.0).
i32 volume(i32 level) { return level * 32; }

TEST(SoundManager, TheBootStartsTheLibraryAndLoadsTheCommonBanksAndTheSystemVoice) {
  SoundRun r = run_case(kBoot);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  const Boot b = boot(r);
  EXPECT_EQ(b.running, 1);
  EXPECT_EQ(b.music_level, 0);  // the boot's setting -1
  const i32 waves[3] = {24, 24, 8};  // "se_cmn", "se_game", "sysvoice" of the disc
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(b.slots[i].resource, 0) << i;
    EXPECT_EQ(b.slots[i].data, 1) << i;
    EXPECT_EQ(b.slots[i].last, kNone) << i;
    EXPECT_EQ(b.waves[i], waves[i]) << i;
  }
  EXPECT_NE(b.slots[0].resource, b.slots[1].resource);
  EXPECT_NE(b.slots[1].resource, b.slots[2].resource);
  EXPECT_EQ(b.open_packs, 0);  // the system-voice pack is closed again
  EXPECT_GT(b.heap_after, b.heap_before);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, EachSlotRolePlaysWithItsFlagsAndLevelAndStops) {
  SoundRun r = run_case(kPlays);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  const Boot b = boot(r);
  const i32 cmn = b.slots[0].resource, game = b.slots[1].resource, voice = b.slots[2].resource;
  struct Expected {
    i32 resource, wave, flags, level;
  };
  // SE level word 100: slot 0 plays scaled (128) with flags 1, slot 1 plain (100) with flags
  // 0, and slot 1's entry 21 at 7/10.
  for (const Expected& e : {Expected{cmn, 3, 1, 128}, Expected{game, 5, 0, 100}, Expected{game, 21, 0, 70}}) {
    const Sound s = sound(r);
    EXPECT_GE(s.id, 0);
    EXPECT_EQ(s.resource, e.resource);
    EXPECT_EQ(s.wave, e.wave);
    EXPECT_EQ(s.flags, e.flags);
    EXPECT_EQ(s.volume, volume(e.level)) << e.wave;
  }
  // `SndSetSeVolume`(50): the word becomes 64 and the sounding effects take it.
  EXPECT_EQ(r.next(), 64);
  EXPECT_EQ(sound(r).volume, volume(64));
  const i32 sounding = r.next();
  EXPECT_EQ(sounding, 3);
  // Slot 0's next play stops its last sound first and plays scaled: 64 x 128 / 100.
  const Sound again = sound(r);
  EXPECT_EQ(again.wave, 4);
  EXPECT_EQ(again.volume, volume(81));
  EXPECT_EQ(r.next(), sounding);
  const Sound sys = sound(r);
  EXPECT_EQ(sys.resource, voice);
  EXPECT_EQ(sys.wave, 2);
  EXPECT_EQ(sys.flags, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.next(), kNone) << "slot without a play " << i;
  EXPECT_EQ(r.next(), 4);   // sounding before the stops
  EXPECT_EQ(r.next(), kNone);  // slot 0 stopped
  EXPECT_GE(r.next(), 0);      // slot 1 untouched
  EXPECT_EQ(r.next(), 3);      // slot 0's resource had one
  EXPECT_EQ(r.next(), kNone);  // every slot stopped
  EXPECT_EQ(r.next(), kNone);
  EXPECT_EQ(r.next(), 0);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, AFullVoiceRingDropsLateEntriesAndStealsVoiceZeroForEarlyOnes) {
  SoundRun r = run_case(kRings);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  EXPECT_EQ(r.next(), 2);
  EXPECT_EQ(r.next(), 1);
  const Ring full = ring(r);
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(full.voices[i], 0) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(full.voices[i], full.voices[j]) << i << " " << j;
  }
  EXPECT_EQ(full.next, 0);
  const Sound last = sound(r);
  EXPECT_EQ(last.wave, 16);
  EXPECT_EQ(last.flags, 1);
  EXPECT_EQ(last.volume, volume(64));  // 50 x 128 / 100
  EXPECT_EQ(r.next(), 8);
  // Entry 30 is dropped.
  const Ring dropped = ring(r);
  EXPECT_EQ(dropped.voices, full.voices);
  EXPECT_EQ(dropped.next, 0);
  EXPECT_EQ(r.next(), 8);
  // Entry 20 stops voice 0 and takes its place.
  const Ring stolen = ring(r);
  EXPECT_EQ(std::vector<i32>(stolen.voices.begin() + 1, stolen.voices.end()),
            std::vector<i32>(full.voices.begin() + 1, full.voices.end()));
  EXPECT_EQ(stolen.next, 1);
  EXPECT_EQ(sound(r).wave, 20);
  EXPECT_EQ(r.next(), 8);
  // Entry 3 stops the slot's sounds and plays at the next index.
  const Ring cleared = ring(r);
  EXPECT_EQ(cleared.next, 2);
  EXPECT_EQ(cleared.voices[0], stolen.voices[0]);
  EXPECT_EQ(sound(r).wave, 3);
  EXPECT_EQ(r.next(), 1);
  // The stop of the slot frees the ring.
  const Ring stopped = ring(r);
  EXPECT_EQ(stopped.voices, std::vector<i32>(8, kNone));
  EXPECT_EQ(stopped.next, 0);
  EXPECT_EQ(r.next(), 0);
  const Slot closed = slot(r);
  EXPECT_EQ(closed.resource, kNone);
  EXPECT_EQ(closed.data, 0);
  const Ring forgotten = ring(r);
  EXPECT_EQ(forgotten.voices, std::vector<i32>(8, kNone));
  EXPECT_EQ(forgotten.next, 0);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, RefusedAndFailedLoadsAndClosesLeaveNoBlockOrResourceBehind) {
  SoundRun r = run_case(kSlots);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  const Boot b = boot(r);
  const u32 heap = static_cast<u32>(r.next());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.next(), -1) << "no path " << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.next(), 1) << "close " << i;
  for (int i = 0; i < 2; ++i) {
    const Slot s = slot(r);
    EXPECT_EQ(s.resource, b.slots[i].resource) << i;
    EXPECT_EQ(s.data, 1) << i;
  }
  EXPECT_EQ(r.next(), 10);
  const Slot missing = slot(r);
  EXPECT_EQ(missing.resource, kNone);
  EXPECT_EQ(missing.data, 0);
  EXPECT_EQ(r.next(), 16);
  const Slot broken = slot(r);
  EXPECT_LT(broken.resource, 0);
  EXPECT_EQ(broken.data, 1);
  const Slot freed = slot(r);
  EXPECT_EQ(freed.resource, kNone);
  EXPECT_EQ(freed.data, 0);
  EXPECT_EQ(static_cast<u32>(r.next()), heap);  // the broken file's block is gone
  EXPECT_EQ(r.next(), 0);
  EXPECT_EQ(r.next(), 1);
  EXPECT_EQ(r.next(), 0);  // the reloads took no more resources
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  EXPECT_EQ(r.next(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.next(), 1) << "kept " << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.next(), 1) << "alias " << i;
  for (int i = 0; i < 3; ++i) {
    const Slot s = slot(r);
    EXPECT_EQ(s.resource, kNone) << i;
    EXPECT_EQ(s.data, 0) << i;
  }
  EXPECT_EQ(r.next(), 3);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, MusicCommandsOpenPlayPauseStopAndNamesOutsideTheTableAreSilent) {
  SoundRun r = run_case(kMusic);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  const u32 heap = static_cast<u32>(r.next());
  EXPECT_EQ(r.next(), 96);
  EXPECT_EQ(r.next(), 1);
  const Slot open = slot(r);
  EXPECT_GE(open.resource, 0);
  EXPECT_EQ(open.data, 1);
  const Sound music = sound(r);
  EXPECT_EQ(music.id, open.last);
  EXPECT_EQ(music.resource, open.resource);
  EXPECT_EQ(music.wave, 0);
  EXPECT_EQ(music.flags, 1);
  EXPECT_EQ(music.volume, volume(96));
  EXPECT_EQ(r.next(), 1);  // the body streams from the disc
  EXPECT_EQ(r.next(), 1);  // through a stream buffer
  EXPECT_EQ(r.next(), -1);  // the second open closed the first resource
  EXPECT_EQ(r.next(), 256);
  EXPECT_EQ(r.next(), 1);
  const i32 paused = r.next();
  EXPECT_NE(paused & 1, 0);
  const i32 resumed = r.next();
  EXPECT_NE(resumed & 1, 0);
  const Slot stopped = slot(r);
  EXPECT_EQ(stopped.resource, kNone);
  EXPECT_EQ(stopped.data, 0);
  EXPECT_EQ(stopped.last, kNone);
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  for (const i32 index : {47, 255, -1, -300}) {
    const Slot s = slot(r);
    EXPECT_EQ(s.resource, kNone) << index;
    EXPECT_EQ(s.data, 0) << index;
    EXPECT_EQ(s.last, kNone) << index;
  }
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  EXPECT_EQ(r.next(), 0);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, TheSystemVoiceReloadsFromTheChosenSetOrTheOptions) {
  SoundRun r = run_case(kSysVoice);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  const u32 heap = static_cast<u32>(r.next());
  EXPECT_EQ(r.next(), -1);  // no set chosen before
  EXPECT_EQ(r.next(), 8);   // the set's voices
  EXPECT_EQ(r.next(), 0);
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  EXPECT_EQ(r.next(), -1);
  EXPECT_EQ(r.next(), 1);
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, ABattleSetUpReloadsTheSystemVoiceAndAnEndedRunDoesNot) {
  SoundRun r = run_case(kSetup);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  const u32 heap = static_cast<u32>(r.next());
  EXPECT_EQ(r.next(), kNone);  // closed
  EXPECT_EQ(r.next(), 1);      // the ladder's run has ended
  EXPECT_EQ(r.next(), kNone);  // nothing loaded
  EXPECT_EQ(r.next(), 0);      // a battle against the CPU is set up
  EXPECT_EQ(r.next(), 8);      // with the options' set's voices
  EXPECT_EQ(r.next(), 0);      // the pack closed again
  EXPECT_EQ(static_cast<u32>(r.next()), heap);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, TheFrameStepIsTheClockDifferenceAlsoOverTheWrap) {
  SoundRun r = run_case(kFrame);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  EXPECT_EQ(r.next(), 1);
  EXPECT_EQ(r.next(), 1);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

TEST(SoundManager, ADueMusicRequestStartsTheNamedMusicAndADueStopClosesIt) {
  SoundRun r = run_case(kQueue);
  ASSERT_EQ(r.stop, test_support::kAllThreadsEnded);
  boot(r);
  EXPECT_EQ(r.next(), 1);
  EXPECT_EQ(r.next(), kNone);  // not due yet
  const Slot started = slot(r);
  EXPECT_GE(started.resource, 0);
  EXPECT_GE(started.last, 0);
  EXPECT_EQ(r.next(), 1);
  const Slot stopped = slot(r);
  EXPECT_EQ(stopped.resource, kNone);
  EXPECT_EQ(stopped.data, 0);
  EXPECT_EQ(stopped.last, kNone);
  EXPECT_EQ(static_cast<u32>(r.next()), kEnd);
}

}  // namespace
