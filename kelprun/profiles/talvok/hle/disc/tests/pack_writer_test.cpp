// The test fixtures' pack and sector.lst writers, read back as the game reads them.
#include <gtest/gtest.h>

#include <string>

#include "talvok/disc/disc_image.h"
#include "talvok/disc/pack_lz.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/disc_writer/sector_list.h"

namespace talvok {
namespace {

using disc_writer::FpkMember;

// Assembles a little-endian word byte by byte, so the result does not depend on the host's byte
// order. The cast to unsigned char keeps a byte such as 0x9F from being sign-extended over the
// higher bits. The caller must leave four readable bytes from `at`.
kelprun::u32 word(const std::string& bytes, std::size_t at) {
  kelprun::u32 value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<kelprun::u32>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// Sums the bytes from `from` to the end of the pack, padding included, and keeps the low 16 bits.
kelprun::u32 data_sum(const std::string& pack, std::size_t from) {
  kelprun::u32 sum = 0;
  for (std::size_t i = from; i < pack.size(); ++i) sum += static_cast<unsigned char>(pack[i]);
  return sum & 0xFFFF;
}

TEST(FpkWriter, PacksPassTheGamesChecksAndMembersComeBack) {
  const std::vector<FpkMember> members = {
      {"2d/title/1000.ttd", std::string(5000, 'p'), true},
      {"noise.bin", "\x01\x9f\x33\x70\xee", true},  // packing would not shrink it: raw
      {"raw.bin", "kept as it is", false},
      {std::string(36, 'n'), "a name of 36 bytes", true},
  };
  const std::string pack = disc_writer::write_fpk(members);
  // A 16-byte header comes first, then 48 bytes per member: 36 for the name, then the data offset,
  // the stored size and the full size. Four members end the table at 16 + 192 = 208.
  const std::size_t table_end = 16 + 48 * members.size();
  EXPECT_EQ(word(pack, 4), members.size());
  EXPECT_EQ(word(pack, 8), 16u);
  EXPECT_EQ(word(pack, 12), pack.size());
  EXPECT_EQ(pack.size() % 16, 0u);
  // The checksum covers what follows the table, so neither the header nor the entries count
  // towards it.
  EXPECT_EQ(word(pack, 0), data_sum(pack, table_end));
  EXPECT_NE(word(pack, 0), 0u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::size_t entry = 16 + 48 * i;
    // Only the name's own length is compared, because a 36-byte name fills its field and leaves no
    // room for a closing zero.
    EXPECT_EQ(pack.substr(entry, members[i].name.size()), members[i].name);
    const kelprun::u32 offset = word(pack, entry + 36), stored = word(pack, entry + 40),
                       size = word(pack, entry + 44);
    EXPECT_EQ(offset % 16, 0u) << i;
    ASSERT_LE(offset + stored, pack.size()) << i;
    ASSERT_EQ(size, members[i].bytes.size()) << i;
    const std::string data = pack.substr(offset, stored);
    // Equal sizes are the only mark of a raw member; with any other stored size the data is an LZ
    // stream that must unpack to `size` bytes.
    if (stored == size) {
      EXPECT_EQ(data, members[i].bytes) << i;
      continue;
    }
    std::vector<u8> out;
    ASSERT_TRUE(unpack_lz(std::vector<u8>(data.begin(), data.end()), size, out)) << i;
    EXPECT_EQ(std::string(out.begin(), out.end()), members[i].bytes) << i;
  }
  EXPECT_LT(word(pack, 16 + 40), 5000u) << "the repetitive member is packed";
  EXPECT_EQ(word(pack, 16 + 48 + 40), 5u) << "the noise is stored raw";
}

TEST(FpkWriter, AChecksumOfZeroIsAvoided) {
  const std::string pack = disc_writer::write_fpk({{"zeros.bin", std::string(16, '\0'), false}});
  // Sixteen zero bytes would sum to 0, so the pack carries 16 bytes beyond the header, the entry
  // and the data, and its last byte is 1. That makes 96 bytes with a sum of 1.
  EXPECT_EQ(pack.size(), 16u + 48 + 16 + 16);
  EXPECT_EQ(word(pack, 0), 1u);
  EXPECT_EQ(pack.back(), '\1');
}

TEST(SectorList, ADiscNamesItsPacksWhereTheyLie) {
  disc_writer::IsoWriter iso;
  const std::string cmn = disc_writer::write_fpk({{"a.bin", "first pack", true}});
  const std::string title = disc_writer::write_fpk({{"b.bin", std::string(9000, 'b'), true}});
  iso.add_file("PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", cmn);
  iso.add_file("PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk", title);
  const std::string image = iso.build_with_sector_list(
      {"PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", "PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk"});
  DiscImage disc(memory_image(image), "packs.iso");
  std::string error;
  const auto list = read_disc_file(disc, "data/fpack/sector.lst", error);
  ASSERT_TRUE(list.has_value()) << error;
  const std::string bytes(list->begin(), list->end());
  // The list has a 12-byte head and 136 bytes per pack: a 128-byte path field, the start sector
  // and the size in bytes.
  ASSERT_EQ(bytes.size(), 12u + 2 * 136);
  const std::string packs[] = {cmn, title};
  const char* paths[] = {"disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk",
                         "disc0:/PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk"};
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = 12 + 136 * i;
    // Building the string from c_str() stops at the first zero byte, which drops the padding of
    // the path field.
    EXPECT_EQ(std::string(bytes.c_str() + at), paths[i]);
    const kelprun::u32 sector = word(bytes, at + 128), size = word(bytes, at + 132);
    EXPECT_EQ(size, packs[i].size());
    // Sectors count 2048-byte units from the start of the image, so the listed place must hold the
    // very bytes of the pack.
    EXPECT_EQ(image.substr(static_cast<std::size_t>(sector) * 2048, size), packs[i]) << paths[i];
  }
}

}  // namespace
}  // namespace talvok
