// The disc's hot paths side by side with what they stand on: sceIoRead through the handler
// (delay and guest copy included) against pread + memcpy of the same bytes; a lookup in a
// directory of 1,500 files in the mounted tree against the disc check's walk of the image;
// and a whole open, 2 KiB read and close cycle.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/disc_path.h"
#include "talvok/disc/iso9660.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"

namespace {

using kelprun::u32;

constexpr u32 kBuffer = 0x08A00000;
constexpr u32 kPath = 0x08900000;
constexpr u32 kOpen = 0x109F50BC, kRead = 0x6A638D83, kLseek = 0x27EB27B8, kClose = 0x810C4BC3;
constexpr const char* kIo = "IoFileMgrForUser";

std::string name_of(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.BIN", i);
  return name;
}

// One image for every benchmark: a 2 MiB file and a directory of 1,500 small files.
struct BenchDisc {
  test_support::TempDir dir;
  std::filesystem::path path;
  BenchDisc() {
    talvok::disc_writer::IsoWriter iso;
    iso.add_file("PSP_GAME/USRDIR/data/big.bin", std::string(2 << 20, 'b'));
    for (int i = 0; i < 1500; ++i) iso.add_file("PSP_GAME/USRDIR/many/" + name_of(i), "x");
    path = test_support::write_image(dir.path() / "bench.iso", iso.build());
  }
};

const BenchDisc& disc() {
  static const BenchDisc instance;
  return instance;
}

// Sends standard output to /dev/null while it lives: the open and close lines would measure
// the terminal.
class QuietOutput {
 public:
  QuietOutput() : saved_(::dup(1)) {
    std::fflush(stdout);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, 1);
    ::close(null_fd);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  int saved_;
};

// A booted kernel with the file calls installed over the bench disc.
class BenchIo {
 public:
  BenchIo() : rt(0x2000000) {
    test_support::boot_test_kernel(rt);
    rt.set_disc_image_path(disc().path);
    talvok::install_io(rt);
  }
  ~BenchIo() {
    talvok::close_disc_image();
    test_support::end_test_kernel();
  }
  u32 call(u32 nid, std::initializer_list<u32> args) {
    test_support::call_handler(rt, kIo, nid, args);
    return rt.context.v0();
  }
  u32 open(const std::string& path) {
    rt.memory.copy_in(kPath, std::span(reinterpret_cast<const kelprun::u8*>(path.c_str()), path.size() + 1));
    return call(kOpen, {kPath, 1, 0});
  }

  kelprun::Runtime rt;
};

void BM_SceIoRead(benchmark::State& state) {
  BenchIo io;
  QuietOutput quiet;
  const u32 fd = io.open("data/big.bin");
  const u32 size = static_cast<u32>(state.range(0));
  for (auto _ : state) {
    io.call(kLseek, {fd, 0, 0, 0, 0});
    benchmark::DoNotOptimize(io.call(kRead, {fd, kBuffer, size}));
  }
  if (io.rt.stopped()) state.SkipWithError(io.rt.error_text().c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_SceIoRead)->Arg(64 << 10)->Arg(1 << 20);

void BM_PreadAndMemcpy(benchmark::State& state) {
  kelprun::Runtime rt(0x2000000);
  const int fd = ::open(disc().path.c_str(), O_RDONLY);
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  std::vector<kelprun::u8> bytes(size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(::pread(fd, bytes.data(), size, 40 * 2048));
    std::memcpy(rt.memory.host_pointer(kBuffer, size), bytes.data(), size);
    benchmark::ClobberMemory();
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_PreadAndMemcpy)->Arg(64 << 10)->Arg(1 << 20);

// The second open's lookup: the directory is already in the tree.
void BM_MountedTreeLookup(benchmark::State& state) {
  talvok::DiscImage image(disc().path);
  image.open();
  const std::string path = "disc0:/PSP_GAME/USRDIR/many/" + name_of(1499);
  benchmark::DoNotOptimize(image.find_iso_entry(talvok::resolve_disc_path(path).components));
  for (auto _ : state) {
    benchmark::DoNotOptimize(image.find_iso_entry(talvok::resolve_disc_path(path).components));
  }
}
BENCHMARK(BM_MountedTreeLookup);

void BM_FindIsoPathWalk(benchmark::State& state) {
  std::ifstream image(disc().path, std::ios::binary);
  std::vector<kelprun::u8> descriptor(2048);
  talvok::iso9660::read_at(image, talvok::iso9660::kPrimaryVolumeOffset, descriptor);
  const auto volume = talvok::iso9660::parse_primary_volume(descriptor);
  const std::string path = "PSP_GAME/USRDIR/many/" + name_of(1499);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        talvok::iso9660::find_iso_path(image, volume->root_extent, volume->root_size, path));
  }
}
BENCHMARK(BM_FindIsoPathWalk);

void BM_OpenReadClose(benchmark::State& state) {
  BenchIo io;
  QuietOutput quiet;
  const std::string path = "disc0:/PSP_GAME/USRDIR/many/" + name_of(700);
  for (auto _ : state) {
    const u32 fd = io.open(path);
    io.call(kRead, {fd, kBuffer, 2048});
    io.call(kClose, {fd});
  }
  if (io.rt.stopped()) state.SkipWithError(io.rt.error_text().c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OpenReadClose);

}  // namespace
