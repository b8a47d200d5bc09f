/*
 * Keeps one voice per fighter in the fighter's own voice fields and decides which request may
 * replace it. A request passes the refusal test, ends the team's stream and then records the new
 * voice; the update later returns the fields to idle. voice_current is -1 for a streamed voice, 0
 * for none and otherwise the voice number, and the update, stop and cancel paths all branch on it.
 */
#include "sound/chr_voice.h"

#include "battle/player_entries.h"
#include "fighters/chr_play_voice.h"
#include "fighters/chr_slots.h"
#include "sound/bgm_streams.h"
#include "sound/sound_player.h"

int32_t ChrVoiceBanks[kChrVoiceCharacters][kChrVoiceVariants];
int32_t ChrVoiceBanksExtra[kChrVoiceCharacters][kChrVoiceVariants];

namespace {

constexpr uint32_t kPartnerObject = 0x1000000;  // +528 bit 24
constexpr uint32_t kAssistObject = 0x60;        // +528 bits 5 and 6
constexpr uint32_t kHeldByPartner = 0x400000;   // +528 bit 22
constexpr int32_t kStreamedVoice = -1;
constexpr int32_t kNoVoice = 0;
constexpr int32_t kEqualPriorityFrames = 45;
constexpr int32_t kVoiceFrames = 22;
constexpr int32_t kAssistGroup = 2;
constexpr int32_t kFirstMappedBank = 32, kLastMappedBank = 141;
constexpr int32_t kSoundNumberMask = 127;
constexpr int kVoiceBankRequests = 1;

// The partner field holds an address as an integer, so 0 comes back as a null pointer and callers
// must test for it.
FighterObject* linked(const FighterObject* fighter) {
  return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(fighter->partner));
}

int team_stream(const FighterObject* fighter) { return fighter->team + 1; }

bool is_assist(const FighterObject* fighter) { return (fighter->state_flags & kAssistObject) != 0; }

void clear_voice(FighterObject* fighter) {
  fighter->voice_current = kNoVoice;
  fighter->voice_priority = kChrVoiceIdle;
}

// An assist object's streamed voice waits while its owner has one.
bool owner_streams(const FighterObject* fighter) {
  const FighterObject* owner = ChrGetOwner(fighter);
  if (owner == nullptr) owner = ChrGetByPlayer(fighter->team);
  return owner != nullptr && owner->voice_current == kStreamedVoice;
}

// A lower number is the stronger priority: while 10 is held, a request of 11 is refused and 9
// passes. Idle is 99, so any priority up to 99 gets in then. An equal priority replaces the voice
// at once unless kChrVoiceNoEarlyCut is set.
bool refused(const FighterObject* fighter, uint32_t flags, int32_t priority) {
  if (is_assist(fighter) && (flags & kChrVoiceStreamed) != 0 && owner_streams(fighter)) return true;
  if ((flags & kChrVoiceAnyPriority) == 0 && fighter->voice_priority < priority) return true;
  return (flags & kChrVoiceNoEarlyCut) != 0 && priority == fighter->voice_priority &&
         fighter->voice_frames < kEqualPriorityFrames;
}

}  // namespace

extern "C" {

int SndChrVoiceRequest(FighterObject* fighter, int32_t voice, uint32_t flags, int32_t priority) {
  if (refused(fighter, flags, priority)) return 0;
  // A negative voice number would be mistaken for the streamed marker in voice_current.
  if (voice < 0 || SndChrVoiceBank(fighter) < 0) return 0;
  SndStreamStop(team_stream(fighter));
  if ((flags & kChrVoiceStreamed) == 0) {
    fighter->voice_current = voice;
    ChrPlayVoice(voice, fighter->player);
  } else {
    // A partner still marked as streaming is cleared, or its fields would go on claiming a voice
    // that this request replaces.
    if (FighterObject* other = linked(fighter)) SndChrVoiceStopStream(other);
    fighter->voice_current = kStreamedVoice;
  }
  fighter->voice_priority = priority;
  fighter->voice_frames = 0;
  fighter->voice_flags = flags;
  fighter->voice_action = fighter->action;
  return 0;
}

// The wait bit exists only on stream 0, and a team's stream is 1 to 3, so it changes nothing.
void SndChrVoiceUpdate(FighterObject* fighter) {
  const int stream = team_stream(fighter);
  if (fighter->voice_current < 0) {
    if ((fighter->voice_flags & kChrVoiceWaitBit) != 0) {
      if ((fighter->state_flags & kHeldByPartner) == 0) {
        BgmSetWaitBit(stream);
      } else {
        BgmClearWaitBit(stream);
      }
    }
    if ((fighter->voice_flags & kChrVoiceActionStop) != 0 && fighter->action != fighter->voice_action)
      SndStreamStop(stream);
    // Asked after the stop above, so a stream that it ended can free the fields in this same
    // update.
    if (SndStreamBusy(stream) == 0) clear_voice(fighter);
  } else if (fighter->voice_frames > kVoiceFrames) {
    // Only the fields expire here: no stop is sent, and priority 99 lets weaker requests in again.
    clear_voice(fighter);
  }
}

void SndChrVoiceStopStream(FighterObject* fighter) {
  if (fighter->voice_current != kStreamedVoice) return;
  SndStreamStop(team_stream(fighter));
  clear_voice(fighter);
}

void SndChrVoiceCancel(FighterObject* fighter) {
  if (fighter->voice_current == kNoVoice) return;
  if (fighter->voice_current < 0) {
    SndStreamStop(team_stream(fighter));
  } else {
    SndReqStopBank(kVoiceBankRequests, SndChrVoiceBank(fighter));
  }
  clear_voice(fighter);
}

int32_t SndChrVoiceBank(const FighterObject* fighter) {
  const FighterObject* f = fighter;
  // A partner object speaks with its linked fighter's character, costume and team.
  if ((fighter->state_flags & kPartnerObject) != 0) {
    f = linked(fighter);
    if (f == nullptr) return -1;
  }
  return SndCharBank(f->character, f->costume, is_assist(f) ? kAssistGroup : f->team);
}

int32_t SndCharBank(int32_t character, int32_t costume, int32_t variant) {
  if (character < 0 || character >= kChrVoiceCharacters || costume < 0 || costume >= kChrVoiceVariants) return -1;
  const auto& table = PlayerEntriesHaveExtra() != 0 ? ChrVoiceBanksExtra : ChrVoiceBanks;
  return table[character][costume] + kChrVoiceGroupBanks * variant;
}

int32_t SndChrMapSoundId(const FighterObject* fighter, int32_t id) {
  if (id < 0 || id / 256 < kFirstMappedBank || id / 256 > kLastMappedBank) return id;
  // Id 8392 is bank 32, sound 200: 200 AND 127 gives 72, and with voice bank 22 the result is
  // 5704.
  return (id & kSoundNumberMask) + 256 * SndChrVoiceBank(fighter);
}

int32_t SndSysVoiceBank(int32_t) { return -1; }

}  // extern "C"
