/*
 * Makes up the contents of the synthetic disc's data folder and adds them to an IsoWriter. Small
 * generators produce repeatable text and tables, the pack functions group them into members, and
 * add_game_data turns each pack into .fpk bytes. It returns the full disc paths of the packs,
 * which the caller uses for the sector list.
 */
#include "talvok/disc_writer/game_data.h"

#include <cstdint>

#include "talvok/disc_writer/code_tables.h"
#include "talvok/disc_writer/sound_banks.h"

namespace talvok::disc_writer {
namespace {

// Name tables of `count` fixed 16-byte records "<prefix> NNN".
std::string name_table(const std::string& prefix, int count) {
  // The number is not zero-padded: "item 7" is followed by ten zero bytes. A longer text would be
  // cut at 16 bytes, without a terminator.
  std::string table;
  for (int i = 0; i < count; ++i) {
    std::string record = prefix + " " + std::to_string(i);
    record.resize(16, '\0');
    table += record;
  }
  return table;
}

std::string script_bytes(const std::string& name, std::size_t size) {
  // Each piece carries the length reached so far, so the text does not simply repeat: "seq 2d step
  // 0;" is 14 bytes and the next piece says "step 14". The last piece is cut to reach the exact
  // size.
  std::string bytes;
  while (bytes.size() < size) bytes += "seq " + name + " step " + std::to_string(bytes.size()) + ";";
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::vector<CommonPack> common_packs() {
  // A trailing false stores that member raw even where packing would shorten it, so both storage
  // forms occur.
  return {
      {"fpack/cmn/sys.fpk",
       {{"cmn/attach_name.atn", name_table("item", 479)},
        {"cmn/attach_mat_name.atn", name_table("material", 449), false},
        {"cmn/rotbl.seq", std::string(1024, '\x7f'), false}}},
      {"fpack/2d/cmn/0000.fpk", {{"2d/cmn/0000.seq", script_bytes("2d", 3000)}}},
      {"fpack/cmn/0000.fpk",
       {{"cmn/0000.seq", script_bytes("common", 5000)},
        {"cmn/fade.seq", script_bytes("fade", 700)},
        {"cmn/boot.seq", script_bytes("boot", 900), false}}},
      {"fpack/eft/cmn/0000.fpk", {{"eft/cmn/0000.ptl", script_bytes("effect", 2000)}}},
  };
}

CommonPack code_table_pack() {
  return {"fpack/cmn/1000.fpk",
          {{"cmn/jis2ucs.bin", jis_to_ucs_table()}, {"cmn/ucs2jis.bin", ucs_to_jis_table()}}};
}

// A made-up bank: header, body and a good "PPEF" effect file.
static CommonPack sound_effect_pack(const std::string& name) {
  // The effect file comes to 44 bytes: the four letters, two little-endian words and the byte
  // values 0 to 31.
  std::string effect = "PPEF";
  for (std::uint32_t word : {std::uint32_t{32}, std::uint32_t{0x10000}}) {
    for (int shift = 0; shift < 32; shift += 8) effect += static_cast<char>(word >> shift & 0xFF);
  }
  for (int n = 0; n < 32; ++n) effect += static_cast<char>(n);
  const std::string stem = "snd/se/" + name;
  // The header member is 4 + 252 = 256 bytes.
  return {"fpack/snd/se/" + name + ".fpk",
          {{stem + ".phd", "PPHD" + script_bytes(name + " header", 252)},
           {stem + ".pbd", script_bytes(name + " body", 1024)},
           {stem + ".pef", effect}}};
}

std::vector<CommonPack> sound_effect_packs() { return {sound_effect_pack("se_system"), sound_effect_pack("se_battle")}; }

std::vector<CommonPack> character_packs(const std::vector<std::string>& codes) {
  std::vector<CommonPack> packs;
  for (const std::string& code : codes) {
    packs.push_back({"fpack/chr/" + code + "/0000.fpk", {{"chr/" + code + "/0000.seq", script_bytes(code, 600)}}});
  }
  return packs;
}

std::vector<std::string> add_game_data(IsoWriter& iso, const std::string& font_module,
                                       const std::vector<std::string>& character_codes) {
  std::vector<std::string> listed;
  // The order here becomes the order of the returned paths; it does not decide where IsoWriter
  // places the files.
  std::vector<CommonPack> packs = common_packs();
  packs.push_back(code_table_pack());
  packs.push_back(sysvoice_pack());
  for (CommonPack& pack : character_packs(character_codes)) packs.push_back(std::move(pack));
  for (CommonPack& pack : sound_effect_packs()) packs.push_back(std::move(pack));
  for (const CommonPack& pack : packs) {
    iso.add_file(std::string(kGameDataFolder) + pack.path, write_fpk(pack.members));
    listed.push_back(std::string(kGameDataFolder) + pack.path);
  }
  // Sound files and the font module go on the disc as loose files and are not added to the
  // returned list.
  for (const auto& [path, bytes] : sound_files()) iso.add_file(std::string(kGameDataFolder) + path, bytes);
  if (!font_module.empty()) iso.add_file(std::string(kGameDataFolder) + "module/libfont.prx", font_module);
  return listed;
}

}  // namespace talvok::disc_writer
