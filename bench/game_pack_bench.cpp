// The game's pack code recompiled: FpackDecompress on 1 MiB of script-like data beside the
// host's unpack_lz (bytes per second of unpacked data); FpackFindMember for the last entry of
// 32 packs of 768 entries and a find_resource hit at the end of 700 entries (items are
// lookups, so the time per item is ns/op); and the boot's four common packs read from the
// synthetic disc on the booted kernel (host time per run, virtual time as a counter). The
// expander also runs as a Linux program under qemu-mipsel when the build found it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game_files_program_program.h"
#include "game_files_calls_program.h"
#include "support/guest_call.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/disc/pack_lz.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"

namespace {

using kelprun::u32;
using kelprun::u8;
namespace symbols = recompiled_game_files_calls::symbols;

// Offset from the start of the input area where the expander writes. The packed stream sits at
// offset 0, so it has to stay under 2 MiB; the 1 MiB of output then fills 0x200000 up to 0x300000.
constexpr u32 kOutOffset = 0x200000;

// Builds repeatable text whose lines differ only in their numbers, which gives the packer matches
// to find. For i = 5 the line is "push r5; call 0x2731; jump L5": 5 * 7919 = 39595, and 39595 %
// 4096 = 2731, written in decimal digits despite the 0x.
std::vector<u8> script_like(std::size_t size) {
  std::vector<u8> out;
  for (unsigned i = 0; out.size() < size; ++i) {
    const std::string line = "push r" + std::to_string(i % 23) + "; call 0x" +
                             std::to_string((i * 7919) % 4096) + "; jump L" +
                             std::to_string(i % 97) + "\n";
    out.insert(out.end(), line.begin(), line.end());
  }
  // The loop stops after the line that reaches or passes the size, so the surplus is cut off and
  // the last line may end part way.
  out.resize(size);
  return out;
}

// Built on first use and kept for the life of the program, so the recompiled, host and qemu runs
// expand the same bytes.
const std::vector<u8>& script() {
  static const std::vector<u8> bytes = script_like(1 << 20);
  return bytes;
}

const std::vector<u8>& packed_script() {
  static const std::vector<u8> packed = talvok::pack_lz(script());
  return packed;
}

void BM_FpackDecompressRecompiled(benchmark::State& state) {
  GuestCall guest(game_files_calls_program());
  const u32 in = guest.put(0, packed_script());
  // Output address, input address, packed size, unpacked size: the order in which the guest
  // function receives them.
  const u32 args[] = {GuestCall::kInput + kOutOffset, in, static_cast<u32>(packed_script().size()),
                      static_cast<u32>(script().size())};
  for (auto _ : state) {
    u32 result = 0;
    // The guest returns the unpacked length, so a stream that stops early shows as a mismatch.
    if (!guest.call(symbols::sym_fuzz_expand, {args[0], args[1], args[2], args[3]}, result) ||
        result != script().size()) {
      state.SkipWithError("the stream did not expand");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script().size()));
}
BENCHMARK(BM_FpackDecompressRecompiled)->Unit(benchmark::kMillisecond);

void BM_UnpackLzHost(benchmark::State& state) {
  // Declared outside the loop so that its storage can be reused from one iteration to the next.
  std::vector<u8> out;
  for (auto _ : state) {
    if (!talvok::unpack_lz(packed_script(), script().size(), out)) {
      state.SkipWithError("the stream did not expand");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script().size()));
}
BENCHMARK(BM_UnpackLzHost)->Unit(benchmark::kMillisecond);

#ifdef GAME_PACK_EXPAND_ELF
// The expander's Linux build under qemu-mipsel, the argument's rounds of the stream a run;
// with 0 rounds the figure is qemu's start and the input's read alone.
void BM_FpackDecompressQemu(benchmark::State& state) {
  const u32 rounds = static_cast<u32>(state.range(0));
  // The program's input is three words (rounds, packed size, unpacked size) followed directly by
  // the packed stream. The words go out in host byte order, which has to be little-endian to suit
  // mipsel.
  const u32 head[3] = {rounds, static_cast<u32>(packed_script().size()), static_cast<u32>(script().size())};
  std::string input(reinterpret_cast<const char*>(head), sizeof head);
  input.append(packed_script().begin(), packed_script().end());
  test_support::TempDir dir;
  const std::string path = dir.write_file("stream.bin", input).string();
  const std::string command = std::string(GAME_PACK_QEMU_MIPSEL) + " " + GAME_PACK_EXPAND_ELF + " < " + path;
  // Byte sum of the unpacked text, compared with the second word the program returns. At most 255
  // * 1048576 = 267386880, so it can't overflow 32 bits.
  u32 sum = 0;
  for (const u8 byte : script()) sum += byte;
  for (auto _ : state) {
    // pclose waits for the child at the end of each iteration, so its exit is part of the time.
    // The output is read to its end first, so the child isn't cut off while still writing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    u32 result[2] = {0, 0};
    if (!pipe || std::fread(result, sizeof result, 1, pipe.get()) != 1 || result[0] != rounds ||
        (rounds > 0 && result[1] != sum)) {
      state.SkipWithError("qemu-mipsel did not expand the stream");
      break;
    }
    // The rest of the result buffer.
    for (char rest[4096]; std::fread(rest, 1, sizeof rest, pipe.get()) > 0;) {
    }
  }
  state.SetBytesProcessed(state.iterations() * rounds * static_cast<int64_t>(script().size()));
}
// Real time, because the work is done in a child process that this process's CPU time leaves out.
// The 20-round figure less the 0-round one is the cost of expanding 20 MiB.
BENCHMARK(BM_FpackDecompressQemu)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
#endif

// Lookups made inside one guest call, which spreads the cost of entering the guest. The guest
// returns how many succeeded, and every one must.
constexpr u32 kLookups = 1000;

void BM_FpackFindMemberLastOf32x768(benchmark::State& state) {
  GuestCall guest(game_files_calls_program());
  u32 ignored = 0;
  guest.call(symbols::sym_bench_find_setup, {}, ignored);
  // Five bytes: four characters and the terminating zero. Numbering from 0, entry 767 is the last
  // of 768.
  const u32 name = guest.put(0x300000, {reinterpret_cast<const u8*>("m767"), 5});
  for (auto _ : state) {
    u32 found = 0;
    if (!guest.call(symbols::sym_bench_find, {name, kLookups}, found) || found != kLookups) {
      state.SkipWithError("the member was not found");
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_FpackFindMemberLastOf32x768)->Unit(benchmark::kMillisecond);

void BM_FindResourceHitOf700(benchmark::State& state) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (int i = 0; i < 700; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "r%03d.seq", i);
    // The fill byte wraps after 256 members, so contents repeat (member 256 is filled like member
    // 0); the names r000.seq to r699.seq stay distinct.
    members.push_back({name, std::string(32, static_cast<char>(i)), false});
  }
  const std::string pack = talvok::disc_writer::write_fpk(members);
  GuestCall guest(game_files_calls_program());
  const u32 image = guest.put(0, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
  u32 count = 0;
  // The setup returns the number of resources it registered; anything but 700 would change the
  // length of the search being timed, so the benchmark ends before its loop.
  if (!guest.call(symbols::sym_bench_resources_setup, {image, static_cast<u32>(pack.size())}, count) ||
      count != 700) {
    state.SkipWithError("the resources did not load");
    return;
  }
  const u32 name = guest.put(0x300000, {reinterpret_cast<const u8*>("r699.seq"), 9});
  for (auto _ : state) {
    u32 found = 0;
    if (!guest.call(symbols::sym_bench_resources, {name, kLookups}, found) || found != kLookups) {
      state.SkipWithError("the resource was not found");
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_FindResourceHitOf700)->Unit(benchmark::kMillisecond);

void BM_BootFourPacks(benchmark::State& state) {
  u32 virtual_us = 0;
  for (auto _ : state) {
    // Each iteration boots afresh, so the host time covers the boot and the device set-up as well
    // as the reads. The case number is stored before the guest starts, and the disc image is
    // closed after each run because it is held outside the runtime.
    const test_support::RecompiledRun run = test_support::run_booted(
        game_files_program_program(),
        [](kelprun::Runtime& runtime) {
          runtime.set_disc_image_path(TALVOK_TEST_DISC_PATH);
          talvok::install_umd(runtime);
          talvok::install_io(runtime);
          runtime.memory.store32(recompiled_game_files_program::symbols::sym_files_case, 10);
        },
        50000000, [](kelprun::Runtime&) { talvok::close_disc_image(); });
    // The first four result bytes are the guest's virtual time in microseconds. Each run
    // overwrites the last, so the counter shows the final run and not a mean: 250000 would read as
    // 250 ms.
    std::memcpy(&virtual_us, run.result.data(), 4);
    if (run.stop_reason != test_support::kAllThreadsEnded) state.SkipWithError(run.stop_reason.c_str());
  }
  state.counters["virtual_ms"] = virtual_us / 1000.0;
}
BENCHMARK(BM_BootFourPacks)->Unit(benchmark::kMillisecond);

}  // namespace
