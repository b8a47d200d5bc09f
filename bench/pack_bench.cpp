// The pack compressor and decompressor on script-like text and 8-bit pictures beside zlib
// level 6 and a compressor that tries every candidate in its window; a pack rebuild with one
// member changed against one that repacks every member; the merge's first read of sector.lst.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_image.h"
#include "talvok/disc/pack_lz.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/merged_reads.h"
#include "talvok/merge/rebuild_pack.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kMiB = 1 << 20;

// A linear congruential step modulo 2^32 that both stores and returns the new state, so a seed
// fixes the whole sequence. Its low bits repeat quickly: the lowest three have a period of 8 and
// the lowest four a period of 16.
u32 next_random(u32& state) { return state = state * 1664525u + 1013904223u; }

// Sequence-script-like data: small words of commands, counts and addresses, mostly repeated.
std::vector<u8> script_data(std::size_t size, u32 seed = 1) {
  static const u32 kCommands[] = {0x0000003F, 0x00780104, 0x0000000C, 0x04020104, 0x00000001, 0x3F020142, 0x00700104};
  std::vector<u8> out;
  out.reserve(size);
  u32 state = seed;
  while (out.size() < size) {
    const u32 r = next_random(state);
    // Picks from bits 8 and up, because the low bits decide below whether the word is replaced.
    u32 word = kCommands[(r >> 8) % 7];
    // One word in eight becomes a 4-byte aligned address from 0x1C000 to 0x1CFFC. The next line
    // makes one in sixteen a count below 256; low bits of 1 cannot also be 0, so the two never
    // meet on one word.
    if ((r & 7) == 0) word = 0x0001C000 + ((r >> 12) & 0xFFC);
    if ((r & 15) == 1) word = (r >> 16) & 0xFF;
    // Little-endian whatever the host: 0x00780104 goes out as 04 01 78 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(word >> (8 * i)));
  }
  // Words are added whole, so a size that is not a multiple of 4 is overshot and cut back here: 10
  // asks for three words, 12 bytes, and keeps 10.
  out.resize(size);
  return out;
}

// An 8-bit picture: smooth areas, outlines and a little noise.
std::vector<u8> picture_data(std::size_t size) {
  std::vector<u8> out(size);
  u32 state = 7;
  const std::size_t width = 512;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t x = i % width, y = i / width;
    // Flat tiles of 24 x 24 pixels, each 9 levels above its left and upper neighbour: x = 48, y =
    // 24 gives (2 + 1) x 9 = 27. Far down the picture the value wraps at 256.
    u8 value = static_cast<u8>((x / 24 + y / 24) * 9);
    if ((x + y) % 97 < 2) value = 0xFF;
    // The top eight bits are below 16 for about one pixel in 16; flipping the lowest bit there
    // breaks up long runs without changing the look.
    if ((next_random(state) >> 24) < 16) value ^= 1;
    out[i] = value;
  }
  return out;
}

// Both samples are made on the first call and kept, and the callers fetch theirs before timing
// starts. Kind 0 is the script and any other the picture, which is what the "picture" argument in
// the benchmark names selects.
const std::vector<u8>& sample(int kind) {
  static const std::vector<u8> script = script_data(kMiB);
  static const std::vector<u8> picture = picture_data(kMiB);
  return kind == 0 ? script : picture;
}

// Here in is the unpacked size and out the packed one, for decompression too, so speeds compare
// across all the codecs. A smaller ratio is better: 1 MiB packed to 256 KiB reports 0.25.
void report(benchmark::State& state, std::size_t in, std::size_t out) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in));
  state.counters["ratio"] = static_cast<double>(out) / static_cast<double>(in);
  state.counters["bytes_out"] = static_cast<double>(out);
}

void BM_PackLz(benchmark::State& state) {
  const std::vector<u8>& in = sample(static_cast<int>(state.range(0)));
  std::size_t out = 0;
  for (auto _ : state) out = talvok::pack_lz(in).size();
  report(state, in.size(), out);
}
BENCHMARK(BM_PackLz)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

// Every candidate within the window: the size the 48-candidate bound gives up.
void BM_PackLzEveryCandidate(benchmark::State& state) {
  const std::vector<u8>& in = sample(static_cast<int>(state.range(0)));
  std::size_t out = 0;
  // The second argument replaces the default candidate bound with the largest 32-bit value.
  for (auto _ : state) out = talvok::pack_lz(in, 0xFFFFFFFF).size();
  report(state, in.size(), out);
}
BENCHMARK(BM_PackLzEveryCandidate)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

void BM_UnpackLz(benchmark::State& state) {
  const std::vector<u8>& in = sample(static_cast<int>(state.range(0)));
  const std::vector<u8> packed = talvok::pack_lz(in);
  std::vector<u8> out;
  for (auto _ : state) {
    // The unpacked size is handed over beside the packed bytes. The output vector is kept between
    // rounds.
    if (!talvok::unpack_lz(packed, in.size(), out)) state.SkipWithError("did not unpack");
    benchmark::DoNotOptimize(out.data());
  }
  report(state, in.size(), packed.size());
}
BENCHMARK(BM_UnpackLz)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

void BM_ZlibLevel6(benchmark::State& state) {
  const std::vector<u8>& in = sample(static_cast<int>(state.range(0)));
  std::vector<u8> out(compressBound(in.size()));
  uLongf length = 0;
  for (auto _ : state) {
    // compress2 reads length as the room available and writes back the size used, so it is set to
    // the full buffer again before each round. compressBound makes that buffer large enough for
    // the worst case.
    length = out.size();
    compress2(out.data(), &length, in.data(), in.size(), 6);
  }
  report(state, in.size(), length);
}
BENCHMARK(BM_ZlibLevel6)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<u8>& in = sample(static_cast<int>(state.range(0)));
  std::vector<u8> packed(compressBound(in.size()));
  uLongf packed_length = packed.size();
  compress2(packed.data(), &packed_length, in.data(), in.size(), 6);
  std::vector<u8> out(in.size());
  for (auto _ : state) {
    // The same in-and-out length as in compression: capacity going in, bytes written coming out.
    uLongf length = out.size();
    uncompress(out.data(), &length, packed.data(), packed_length);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, in.size(), packed_length);
}
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

// A 16 MiB pack of 64 members of 256 KiB, each beginning with the word 0x11111111.
const std::vector<u8>& big_pack() {
  static const std::vector<u8> pack = [] {
    std::vector<talvok::disc_writer::FpkMember> members;
    for (u32 i = 0; i < 64; ++i) {
      // A different seed for each member, so the members are not copies of one another.
      std::vector<u8> bytes = script_data(256 * 1024, i + 1);
      // Four equal bytes read as 0x11111111 in either byte order, the old value that the patches
      // in rebuild_with name at offset 0.
      std::memset(bytes.data(), 0x11, 4);
      members.push_back({"m" + std::to_string(i) + ".seq", std::string(bytes.begin(), bytes.end()), true});
    }
    const std::string written = talvok::disc_writer::write_fpk(members);
    return std::vector<u8>(written.begin(), written.end());
  }();
  return pack;
}

// Patches the first word of members m0 up to the given number, which must not exceed the 64 in the
// pack. The source pack is const and shared, so each round starts from the unpatched bytes.
void rebuild_with(benchmark::State& state, u32 members) {
  const std::vector<u8>& pack = big_pack();
  std::vector<talvok::MergePatch> patches;
  for (u32 i = 0; i < members; ++i) patches.push_back({"m" + std::to_string(i) + ".seq", 0, 0x11111111, 0x22222222, ""});
  std::string message;
  for (auto _ : state) {
    auto rebuilt = talvok::rebuild_pack(pack, patches, {}, message);
    if (!rebuilt) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(rebuilt);
  }
  // Counts the whole pack however many members are patched, so the two speeds can be compared
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.size()));
}

void BM_RebuildOneMemberOf16MiB(benchmark::State& state) { rebuild_with(state, 1); }
BENCHMARK(BM_RebuildOneMemberOf16MiB)->Unit(benchmark::kMillisecond);

void BM_RebuildEveryMemberOf16MiB(benchmark::State& state) { rebuild_with(state, 64); }
BENCHMARK(BM_RebuildEveryMemberOf16MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The game's first read of sector.lst with 8 disc packs of 1 MiB changed.
void BM_FirstSectorListRead(benchmark::State& state) {
  // Declared before the image that opens a file inside it, so the directory outlives the image.
  test_support::TempDir dir;
  talvok::disc_writer::IsoWriter iso;
  std::vector<std::string> listed;
  for (u32 i = 0; i < 8; ++i) {
    std::vector<u8> bytes = script_data(kMiB, 100 + i);
    std::memset(bytes.data(), 0x11, 4);
    const std::string path = "PSP_GAME/USRDIR/data/fpack/p" + std::to_string(i) + "/0000.fpk";
    iso.add_file(path, talvok::disc_writer::write_fpk({{"s.seq", std::string(bytes.begin(), bytes.end()), true}}));
    listed.push_back(path);
  }
  const std::filesystem::path image_path = dir.write_file("disc.iso", iso.build_with_sector_list(listed));
  talvok::DiscImage image(image_path);
  std::string error;
  const std::vector<u8> list = *talvok::read_disc_file(image, "disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst", error);
  kelprun::Runtime runtime(0x2000000);
  // The merge settings are global to the process: they are cleared before the packs are added, and
  // again at the end so that later benchmarks do not inherit them.
  talvok::merge_config() = talvok::MergeConfig{};
  talvok::merge_config().on = true;
  for (u32 i = 0; i < 8; ++i) {
    talvok::MergePack& pack = talvok::find_or_add_pack("fpack/p" + std::to_string(i) + "/0000.fpk");
    // Packs are placed 0x10000 sectors apart, 128 MiB at 2,048 bytes a sector, so packs of about 1
    // MiB cannot overlap.
    pack.base_sector = 0x400000 + i * 0x10000;
    pack.patches.push_back({"s.seq", 0, 0x11111111, 0x22222222, ""});
  }
  // The merge's log lines go nowhere while the read is timed.
  std::fflush(stdout);
  // Keeps a second descriptor for the real output so it can be put back. The flush before this
  // sends text already buffered to its proper place instead of to /dev/null.
  const int saved = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  talvok::ImageDiscFiles disc(image);
  std::vector<u8> bytes;
  for (auto _ : state) {
    // Dropping the bytes kept from the last round makes each round a first read again; otherwise
    // later rounds could find the packs already built.
    for (talvok::MergePack& pack : talvok::merge_config().packs) pack.bytes.clear();
    // The merge works on this buffer in place, so each round begins from a new copy of the disc's
    // list.
    bytes = list;
    talvok::merge_sector_list(runtime, disc, bytes, static_cast<u32>(list.size()));
  }
  // Flushed while stdout still points at /dev/null; after the dup2 below, buffered log lines would
  // come out among the benchmark's results.
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(null);
  talvok::merge_config() = talvok::MergeConfig{};
}
BENCHMARK(BM_FirstSectorListRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
