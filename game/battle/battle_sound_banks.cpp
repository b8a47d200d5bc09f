#include "battle/battle_sound_banks.h"

#include "battle/player_entries.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_tables.h"
#include "sound/chr_voice.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"

namespace {

constexpr int32_t kSecondCharacterVariant = 2;
constexpr int kLoadedOnce = 0;  // the battle's banks are given back when it ends
enum : int32_t { kAllEffects = 0, kAllVoices = 1, kSecondPlayerEffects = 2, kCommonBank = 3 };

using BankLoad = void (*)(int32_t bank);

void load_effects(int32_t bank) { SndLoadSeBank(bank, kLoadedOnce); }
void load_voices(int32_t bank) { SndLoadSgd(bank, 0, 0); }

int32_t second_character(const PlayerEntry& e) { return e.partner != 0 ? e.partner : e.alt_characters[0]; }

void load_player(int32_t p, BankLoad load) {
  if (p < 0 || p >= kPlayerEntries) return;
  const PlayerEntry& e = GamePlayerEntries.entries[p];
  if (e.character == 0) return;
  load(SndCharBank(e.character, e.form, p));
  const int32_t second = second_character(e);
  if (second != 0) load(SndCharBank(second, GdClampCostume(second, e.form), kSecondCharacterVariant));
}

void load_players(BankLoad load) {
  for (int32_t p = 0; p < kPlayerEntries; ++p) load_player(p, load);
}

}  // namespace

extern "C" {

void BtlLoadPlayerSeBank(int32_t p) { load_player(p, load_effects); }

void BtlLoadPlayerVoiceBank(int32_t p) { load_player(p, load_voices); }

// The common sound id is the options' system-voice set, so its bank is the one the voice
// layer's system-voice bank table gives for that set.
void BtlLoadSoundBanks(int32_t a) {
  switch (a) {
    case kAllEffects:
      load_players(load_effects);
      break;
    case kAllVoices:
      load_players(load_voices);
      break;
    case kSecondPlayerEffects:
      BtlLoadPlayerSeBank(1);
      break;
    case kCommonBank:
      load_effects(SndSysVoiceBank(GameOptions.sysvoice_set));
      break;
    default:
      break;
  }
}

}  // extern "C"
