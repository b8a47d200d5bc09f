// Fuzzed bytes as the sector.lst the game has just read, rewritten by a merge that patches a
// pack of a small disc and adds one: the rewrite must stay inside the bytes read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kelprun/runtime.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_image.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/merged_reads.h"

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u8;

namespace {

talvok::DiscImage& image() {
  // The disc object finishes construction after the exit handler is registered, so it is destroyed
  // before the handler removes its image file.
  static talvok::DiscImage disc = [] {
    const fs::path path = fs::temp_directory_path() / ("fuzz_merge_sector_list." + std::to_string(getpid()) + ".iso");
    talvok::disc_writer::IsoWriter iso;
    const std::string pack = talvok::disc_writer::write_fpk({{"e", std::string(64, 'e'), true}});
    iso.add_file("PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", pack);
    std::ofstream(path, std::ios::binary) << iso.build_with_sector_list({"PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk"});
    static const fs::path removed_at_exit = path;
    std::atexit([] { std::error_code ignored; fs::remove(removed_at_exit, ignored); });
    return talvok::DiscImage(path);
  }();
  return disc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelprun::Runtime runtime(0x2000000);
  // The first byte steers the patch below, so an empty input has nothing to offer; 1 MiB bounds
  // the work.
  if (size < 1 || size > 0x100000) return 0;
  talvok::DiscImage& disc = image();
  if (!disc.open()) return 0;
  talvok::MergeConfig& merge = talvok::merge_config();
  merge = talvok::MergeConfig{};
  merge.on = true;
  talvok::MergePack& patched = talvok::find_or_add_pack("cmn/0000.fpk");
  patched.base_sector = 0x400000;
  // The mask yields a multiple of 4 from 0 to 60, so the word lies inside the 64-byte member,
  // whose text always matches the expected old word 0x65656565. Byte 0x3D gives offset 60 and
  // section "s"; 0x3C gives the same offset outside any section.
  patched.patches.push_back({"e", static_cast<u32>(data[0] & 0x3C), 0x65656565, 1, (data[0] & 1) ? "s" : ""});
  talvok::MergePack& added = talvok::find_or_add_pack("disc0:/PSP_GAME/USRDIR/data/fpack/new.fpk");
  added.added = true;
  added.data_file = "new.fpk";
  added.bytes.assign(100, 1);
  added.base_sector = 0x410000;
  std::vector<u8> bytes(data + 1, data + size);
  // Leaves the last 136 bytes for the one added entry: 200 bytes give 64, while 136 or fewer give
  // 0.
  const u32 first_added = bytes.size() > 136 ? static_cast<u32>(bytes.size() - 136) : 0;
  talvok::ImageDiscFiles files(disc);
  talvok::merge_sector_list(runtime, files, bytes, first_added);
  return 0;
}
