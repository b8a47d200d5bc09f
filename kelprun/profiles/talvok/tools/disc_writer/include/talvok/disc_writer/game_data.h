#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"

namespace talvok::disc_writer {

// The folder on the disc that the game's data paths are below.
inline constexpr std::string_view kGameDataFolder = "PSP_GAME/USRDIR/data/";

// A pack of the synthetic disc: its path below the data folder and its members.
struct CommonPack {
  std::string path;  // "fpack/cmn/sys.fpk", ...
  std::vector<FpkMember> members;
};

// The four packs the game reads at boot, in its order, with raw and compressed members; the
// two attachment name tables lie in the first.
std::vector<CommonPack> common_packs();

// The pack of the game's code tables, fpack/cmn/1000.fpk (cmn/jis2ucs.bin and cmn/ucs2jis.bin),
// read and closed again at boot.
CommonPack code_table_pack();

// A fighter package per character code, fpack/chr/<code>/0000.fpk, holding its script
// chr/<code>/0000.seq: the folders that the game's resource paths name by the codes.
std::vector<CommonPack> character_packs(const std::vector<std::string>& codes);

// The sound-effect packs the game reads after a movie, fpack/snd/se/se_system.fpk and
// se_battle.fpk, each a made-up bank: ".phd" header, ".pbd" body and a ".pef" effect file.
std::vector<CommonPack> sound_effect_packs();

// Adds the common packs, the code table pack, the first system-voice pack, the character
// packs of the codes, the sound banks and music of sound_banks.h, the sound-effect packs and,
// when given, the font library module (module/libfont.prx) under PSP_GAME/USRDIR/data/; returns
// the disc paths that fpack/sector.lst must list.
std::vector<std::string> add_game_data(IsoWriter& iso, const std::string& font_module,
                                       const std::vector<std::string>& character_codes);

}  // namespace talvok::disc_writer
