// Fighters' voices on the booted kernel with the player started: requests by priority, flags
// and frames over fighters the case sets up, the per-frame upkeep, stops and cancels, the
// voice banks by group, partner and table, and the sound ids mapped into them.
#include "battle/player_entries.h"
#include "sdk/string.h"
#include "sound/chr_voice.h"
#include "sound/sound_player.h"
#include "sound_player_cases.h"

namespace {

FighterObject fighters[3];
FighterObject& fighter = fighters[0];
FighterObject& owner = fighters[1];

constexpr int32_t kPlaying = 0x105;

uint32_t address(const FighterObject& f) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&f)); }

void reset(FighterObject& f, int32_t team) {
  memset(&f, 0, sizeof f);
  f.team = team;
  f.character = 5;
  f.player = team;
  f.voice_priority = kChrVoiceIdle;
  f.voice_action = -1;
}

void note_voice(const FighterObject& f) {
  put(f.voice_current);
  put(f.voice_priority);
  put(f.voice_frames);
  put(static_cast<int32_t>(f.voice_flags));
  put(f.voice_action);
}

// A request over a fighter already holding a voice of some priority, frames ago.
struct RequestCase {
  int32_t current, priority, frames;
  uint32_t state_flags;
  int32_t owner_voice;  // the owner's current voice (-1 streamed)
  int32_t voice;
  uint32_t flags;
  int32_t asked;
};
constexpr RequestCase kRequests[] = {
    {kPlaying, 3, 10, 0, 0, 0x106, 0, 5},       // a less important voice is refused
    {kPlaying, 3, 10, 0, 0, 0x106, 8, 5},       // unless the priority is ignored
    {kPlaying, 3, 10, 0, 0, 0x106, 0, 2},       // a more important one is taken
    {kPlaying, 3, 44, 0, 0, 0x106, 4, 3},       // an equal one waits 45 frames
    {kPlaying, 3, 45, 0, 0, 0x106, 4, 3},
    {kPlaying, 3, 10, 0, 0, 0x106, 0, 3},       // without flag 4 it does not wait
    {0, kChrVoiceIdle, 0, 0, 0, -5, 0, 5},      // a negative voice changes nothing
    {0, kChrVoiceIdle, 0, 0, 0, 0x107, 1, 5},   // streamed
    {0, kChrVoiceIdle, 0, 0x20, -1, 0x107, 1, 5},  // an assist while its owner streams
    {0, kChrVoiceIdle, 0, 0x40, 0x200, 0x107, 1, 5},
    {0, kChrVoiceIdle, 0, 0x20, -1, 0x107, 0, 5},  // not streamed: the owner does not matter
};

void requests() {
  for (const RequestCase& c : kRequests) {
    reset(fighter, 0);
    reset(owner, 0);
    fighter.voice_current = c.current;
    fighter.voice_priority = c.priority;
    fighter.voice_frames = c.frames;
    fighter.state_flags = c.state_flags;
    fighter.owner = address(owner);
    fighter.action = 77;
    owner.voice_current = c.owner_voice;
    put(SndChrVoiceRequest(&fighter, c.voice, c.flags, c.asked));
    note_voice(fighter);
  }
  // A character outside the table has no bank: nothing happens.
  reset(fighter, 0);
  fighter.character = 92;
  SndChrVoiceRequest(&fighter, 0x108, 0, 5);
  note_voice(fighter);
}

// The upkeep of one frame over a fighter's voice; record 0 names stream `busy_stream` as
// created.
struct UpdateCase {
  int32_t current, frames;
  uint32_t flags;
  int32_t busy_stream;
};
constexpr UpdateCase kUpdates[] = {
    {kPlaying, 22, 0, 9},  // still inside its 22 frames
    {kPlaying, 23, 0, 9},  // expired
    {-1, 100, 1, 9},       // streamed, its stream (team 0 + 1) not busy
    {-1, 100, 1, 1},       // streamed and its stream busy
    {-1, 100, 0x13, 1},    // the wait bit and the action rule leave a busy stream's voice
};

void updates() {
  for (const UpdateCase& c : kUpdates) {
    reset(fighter, 0);
    fighter.voice_current = c.current;
    fighter.voice_priority = 3;
    fighter.voice_frames = c.frames;
    fighter.voice_flags = c.flags;
    fighter.action = 12;
    SndReqClearAll();
    SndReqCreate(1, 0x200, c.busy_stream, 0, 0, 1.0f, 0.0f);
    SndChrVoiceUpdate(&fighter);
    put(fighter.voice_current);
    put(fighter.voice_priority);
  }
  SndReqClearAll();
  // A voice expired after 22 frames gives way to one of priority 99.
  reset(fighter, 0);
  SndChrVoiceRequest(&fighter, kPlaying, 0, 3);
  fighter.voice_frames = 23;
  SndChrVoiceUpdate(&fighter);
  SndChrVoiceRequest(&fighter, 0x109, 0, kChrVoiceIdle);
  note_voice(fighter);
}

void stops() {
  reset(fighter, 1);
  fighter.voice_current = -1;
  fighter.voice_priority = 3;
  SndChrVoiceStopStream(&fighter);
  put(fighter.voice_current);
  put(fighter.voice_priority);
  fighter.voice_current = kPlaying;
  fighter.voice_priority = 3;
  SndChrVoiceStopStream(&fighter);  // not streamed: kept
  put(fighter.voice_current);
  // A cancel frees the held requests of the fighter's bank (22 for team 1) only.
  SndReqClearAll();
  SndRequests[3] = {1, 4, 22 * 256 + 5, 1, 0, 0, 0, 0, 0};
  SndRequests[4] = {1, 4, 23 * 256 + 5, 1, 0, 0, 0, 0, 0};
  SndChrVoiceCancel(&fighter);
  put(fighter.voice_current);
  put(fighter.voice_priority);
  put(SndRequests[3].state);
  put(SndRequests[4].state);
  // A streamed voice that a linked fighter's streamed request replaces.
  reset(fighter, 0);
  reset(owner, 1);
  owner.voice_current = -1;
  owner.voice_priority = 4;
  fighter.partner = address(owner);
  SndChrVoiceRequest(&fighter, 0x10A, 1, 5);
  put(owner.voice_current);
  put(owner.voice_priority);
  put(fighter.voice_current);
}

// A bank over a fighter of the given team, character, costume and flags, with or without a
// partner of team 1.
struct BankCase {
  int32_t team, character, costume;
  uint32_t state_flags;
  bool partner;
};
constexpr BankCase kBanks[] = {
    {0, 5, 0, 0, false},          {1, 5, 0, 0, false},  {3, 5, 0, 0, false},
    {1, 5, 0, 0x40, false},       // an assist's group is 2
    {0, 5, 0, 0x1000000, true},   // a partner object takes its partner's
    {0, 5, 0, 0x1000000, false},  // and without one has none
    {0, 92, 0, 0, false},         {0, -1, 0, 0, false}, {0, 5, 4, 0, false},
    {0, 5, -1, 0, false},         {2, 5, 1, 0, false},  // the table's own entry
};

void set_up_bank(const BankCase& c) {
  reset(fighter, c.team);
  reset(owner, 1);
  fighter.character = c.character;
  fighter.costume = c.costume;
  fighter.state_flags = c.state_flags;
  if (c.partner) fighter.partner = address(owner);
}

void banks() {
  ChrVoiceBanks[5][1] = 7;
  ChrVoiceBanksExtra[5][1] = 9;
  for (const BankCase& c : kBanks) {
    set_up_bank(c);
    put(SndChrVoiceBank(&fighter));
  }
  GamePlayerEntries.entries[2].equipment[104 - 24 + 9] = 1;  // an extra word of entry 2
  put(SndChrVoiceBank(&fighter));
  GamePlayerEntries.entries[2].equipment[104 - 24 + 9] = 0;
  const int32_t ids[] = {0x1f05, 0x8e05, 0x2085, 0x8d7f, -5};
  set_up_bank(kBanks[1]);
  for (int32_t id : ids) put(SndChrMapSoundId(&fighter, id));
  set_up_bank(kBanks[6]);
  put(SndChrMapSoundId(&fighter, 0x2085));
  const int32_t sets[] = {0, 53, -1, 54, 635};
  for (int32_t n : sets) put(SndSysVoiceBank(n));
}

}  // namespace

void voices_case() {
  SndPlayerStart();
  requests();
  updates();
  stops();
  banks();
  SndPlayerStop();
}
