#pragma once
#include <string>
#include <utility>
#include <vector>

#include "talvok/disc_writer/game_data.h"

// The made-up sound data of the synthetic disc, written as the game's sound manager reads it at
// boot and for its first music: short tones in ADPCM, one wave an entry, each entry of a bank
// its own pitch, and a looped tune in ATRAC3.
namespace talvok::disc_writer {

// The music that name index 0 of the game's music names (game/data/bgm_names.csv) opens.
inline constexpr char kTestMusicName[] = "MENU_TITLE";

// The banks of slots 0 and 1 ("snd/se/cmn/3000.sgd", "snd/se/game/3000.sgd") and the music
// pair ("snd/bgm/MENU_TITLE.sgh" with its body "snd/bgm/MENU_TITLE.sgb"), paths below the data
// folder, and their bytes.
std::vector<std::pair<std::string, std::string>> sound_files();

// The first system-voice pack, fpack/game/3000.fpk, holding snd/sysvoice/00.sgd.
CommonPack sysvoice_pack();

// Entry `entry`'s wave of the effect and system-voice banks: a sine tone of its own pitch in
// 4 + entry % 5 blocks, the last marked as the end.
std::string bank_tone_adpcm(int entry);

// The voice bank of one fighter ("snd/se/chr/<code>/3001.sgd", the sound manager's voice slot
// of the fighter's player): kVoiceEntries voices of voice set `voice_set` (0-3, one a fighter
// of the demo), entry 0 hurt, 1 knocked out, 2 knocked out in the match's last round, 3 won.
inline constexpr int kVoiceEntries = 4;
std::string voice_bank(int voice_set);

// A voice's wave: a tone whose pitch is its own among all the sets' entries.
std::string voice_adpcm(int voice_set, int entry);

// One tone's ADPCM blocks: `blocks` blocks of 28 samples, half a period high and half low, the
// last block marked as the end.
std::string square_tone_adpcm(int blocks, int shift);

}  // namespace talvok::disc_writer
