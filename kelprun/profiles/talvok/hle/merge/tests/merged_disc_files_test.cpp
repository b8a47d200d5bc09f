// The merge as a layer over a disc: what the file calls get from it, over a disc held in memory.
#include "talvok/merge/merged_disc_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "kelprun/runtime.h"
#include "merge_fixture.h"
#include "talvok/disc/disc_image.h"
#include "talvok/disc/fpk.h"

namespace talvok::test {
namespace {

using disc_writer::write_fpk;

constexpr u32 kSector = 2048;
constexpr u32 kListSector = 2, kCmnSector = 4, kTitleSector = 8;
constexpr const char* kList = "disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst";

const std::string kTitlePack = write_fpk({{"2d/title/1000.ttd", "title", true}});
const std::string kOverlaid = write_fpk({{"2d/title/1000.ttd", "overlaid", true}});

// A sector.lst of the two disc packs: a 12-byte head, then 128-byte names with sector and size.
std::string sector_list() {
  std::string list(12, '\0');
  for (const auto& [name, sector, size] : {std::tuple{"fpack/cmn/0000.fpk", kCmnSector, kCmnPack.size()},
                                           std::tuple{"fpack/2d/title/0000.fpk", kTitleSector, kTitlePack.size()}}) {
    std::string entry(128, '\0');
    std::memcpy(entry.data(), name, std::strlen(name));
    list += entry + words({sector, static_cast<u32>(size)});
  }
  return list;
}

// A disc of 16 sectors holding the list and the two packs; it notes what it is asked.
class MemoryDisc final : public DiscFiles {
 public:
  MemoryDisc() : image_(16 * kSector, 0) {
    put(kListSector, sector_list());
    put(kCmnSector, kCmnPack);
    put(kTitleSector, kTitlePack);
  }
  void open(kelprun::Runtime&, std::string_view path) override { opened.emplace_back(path); }
  u64 size(std::string_view, const IsoEntry& file) override { return file.size; }
  bool read(kelprun::Runtime&, const DiscFile& file, u64 position, std::span<u8> out) override {
    return copy_out(file.start_sector, position, out);
  }
  bool read_sectors(kelprun::Runtime&, u32 first, std::span<u8> out) override {
    ++sector_reads;
    return copy_out(first, 0, out);
  }
  std::vector<std::string> opened;
  u32 sector_reads = 0;

 private:
  void put(u32 sector, const std::string& bytes) { std::memcpy(image_.data() + sector * kSector, bytes.data(), bytes.size()); }
  bool copy_out(u32 first, u64 position, std::span<u8> out) const {
    const u64 at = static_cast<u64>(first) * kSector + position;
    if (at > image_.size() || image_.size() - at < out.size()) return false;
    std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
    return true;
  }
  std::vector<u8> image_;
};

class MergedDiscFilesTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    auto memory = std::make_unique<MemoryDisc>();
    disc = memory.get();
    files = std::make_unique<MergedDiscFiles>(std::move(memory));
  }
  // The size the game is given of the list and its first read of `length` bytes from `from`.
  std::vector<u8> read_list(u64 from, u64 length) {
    IsoEntry node;
    node.size = sector_list().size();
    const DiscFile file{kList, kListSector, files->size(kList, node)};
    std::vector<u8> out(length, 0xEE);
    EXPECT_TRUE(files->read(rt, file, from, out));
    return out;
  }
  static u32 word(std::span<const u8> bytes, u64 at) { return read_le32(bytes, at); }
  std::vector<u8> window(u32 first, u64 length) {
    std::vector<u8> out((length + kSector - 1) / kSector * kSector);
    EXPECT_TRUE(files->read_sectors(rt, first, out));
    out.resize(length);
    return out;
  }

  kelprun::Runtime rt{0x2000000};
  MemoryDisc* disc = nullptr;
  std::unique_ptr<MergedDiscFiles> files;
};

TEST_F(MergedDiscFilesTest, OverlaidAddedAndPatchedPacksReachTheListTheSizeAndTheSectorReads) {
  put("title.fpk", kOverlaid);
  put("new.fpk", kCmnPack);
  load("overlay fpack/2d/title/0000.fpk title.fpk\nadd fpack/new/0000.fpk new.fpk\n"
       "patch fpack/cmn/0000.fpk 2d/title/0000.seq 4 2 0x22\n");
  IsoEntry node;
  node.size = sector_list().size();
  EXPECT_EQ(files->size(kList, node), node.size + 136);
  EXPECT_EQ(files->size("disc0:/PSP_GAME/USRDIR/data/fpack/oldsector.lst", node), node.size);

  testing::internal::CaptureStdout();
  const std::vector<u8> list = read_list(0, node.size + 136);
  testing::internal::GetCapturedStdout();
  const MergePack& title = merge().packs.at(0);
  const MergePack& added = merge().packs.at(1);
  const MergePack& cmn = merge().packs.at(2);
  // The patched disc pack was built from the disc's own sectors and moved to its window.
  EXPECT_EQ(word(list, 12 + 128), cmn.base_sector);
  EXPECT_EQ(word(list, 12 + 132), cmn.bytes.size());
  std::string message;
  EXPECT_EQ(pack_entry(window(cmn.base_sector, cmn.bytes.size()), "2d/title/0000.seq", message),
            bytes_of(words({1, 0x22, 3, 4})));
  // The overlaid one points at the file's bytes.
  EXPECT_EQ(word(list, 12 + 136 + 128), title.base_sector);
  EXPECT_EQ(window(title.base_sector, title.bytes.size()), bytes_of(kOverlaid));
  // The added one is appended where the disc's list ends.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data() + node.size)), "fpack/new/0000.fpk");
  EXPECT_EQ(word(list, node.size + 128), added.base_sector);
  EXPECT_EQ(window(added.base_sector, kCmnPack.size()), bytes_of(kCmnPack));
  // Below the windows the disc serves.
  EXPECT_EQ(window(kCmnSector, kCmnPack.size()), bytes_of(kCmnPack));
}

TEST_F(MergedDiscFilesTest, OnlyAReadFromTheStartIsRewrittenAndTheGrowthReadsAsZeros) {
  put("new.fpk", kCmnPack);
  load("add fpack/new/0000.fpk new.fpk\n");
  const u64 disc_size = sector_list().size();
  // A read that begins in the growth takes nothing from the disc (whatever lies past the file).
  const std::vector<u8> tail = read_list(disc_size + 8, 64);
  EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](u8 b) { return b == 0; }));
  // A read from the middle is the disc's bytes and zeros, not rewritten.
  const std::vector<u8> middle = read_list(12, disc_size + 136 - 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(middle.data())), "fpack/cmn/0000.fpk");
  EXPECT_TRUE(std::all_of(middle.begin() + static_cast<std::ptrdiff_t>(disc_size - 12), middle.end(),
                          [](u8 b) { return b == 0; }));
  EXPECT_EQ(merge().packs.at(0).entries_rewritten, 0u);
}

TEST_F(MergedDiscFilesTest, OpensPassThroughAndTheFirstWritesTheMemoryWords) {
  rt.memory.store32(kWord, 5);
  load("memory 0x08900000 5 0x55\n");
  testing::internal::CaptureStdout();
  files->open(rt, "data/a.bin");
  rt.memory.store32(kWord, 5);
  files->open(rt, "umd0:");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rt.memory.load32(kWord), 5u);  // written once, at the first open
  EXPECT_EQ(merge().words_changed, 1u);
  EXPECT_EQ(disc->opened, (std::vector<std::string>{"data/a.bin", "umd0:"}));
}

TEST_F(MergedDiscFilesTest, WithTheMergeOffEverythingIsTheDiscs) {
  load("# nothing\n");
  IsoEntry node;
  node.size = sector_list().size();
  EXPECT_EQ(files->size(kList, node), node.size);
  EXPECT_EQ(read_list(0, node.size), bytes_of(sector_list()));
  std::vector<u8> out(kSector);
  EXPECT_FALSE(files->read_sectors(rt, 0x400000, out));  // past the disc, and no window serves it
  EXPECT_EQ(disc->sector_reads, 1u);
}

}  // namespace
}  // namespace talvok::test
