// The recompiled model instances on fuzzed model files: the file is the one model of a test
// pack; an instance is made of it, cloned (the control byte's count and mode), a second one
// attached, the parts updated, the pose updated and the instance drawn into a bounded list,
// then every instance destroyed and the cache released. A finding: a stopped guest run (an
// error or the dispatch cap), a failed heap check, a word written past the list or a block
// not given back.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "instance_guest.h"
#include "kelprun/ram_snapshot.h"

using instance_test::InstanceGuest;
using kelprun::u32;
using kelprun::u8;
namespace symbols = instance_test::symbols;

namespace {

// The file bank takes 2 MiB of it; the models, their copies and the instances the rest.
constexpr u32 kHeapBytes = 4u << 20;
constexpr u32 kGuard = 0xDEADBEEF;
constexpr u32 kGuardWords = 8;
constexpr u32 kListWordsStep = 64;

void run(InstanceGuest& guest, kelprun::RamSnapshot& start, u8 control, const std::vector<u8>& file) {
  start.restore();
  guest.open({{"f.gmo", file}});
  const u32 heap = guest.heap_used();
  const u32 name = guest.string("f");
  const u32 instance = guest.call(symbols::sym_MdlCreate, {name, 0, 1});
  if (instance != 0) {
    guest.call(symbols::sym_MdlClone, {instance, control & 0x3u, (control >> 2) % 3u});
    const u32 second = guest.call(symbols::sym_MdlCreate, {name, 0, 1});
    if (second != 0) guest.call(symbols::sym_MdlAttach, {instance, second, static_cast<u32>(-1)});
    guest.call(symbols::sym_MdlUpdateParts, {instance, 0xFFFF});
    guest.call(symbols::sym_MdlUpdatePose, {instance});
    const u32 words = ((control >> 4) + 1) * kListWordsStep;
    for (u32 i = 0; i < kGuardWords; ++i) guest.set_word(InstanceGuest::kList + 4 * (words + i), kGuard);
    guest.call(symbols::sym_instance_list_begin, {InstanceGuest::kList, words});
    guest.call(symbols::sym_MdlDraw, {instance});
    for (u32 i = 0; i < kGuardWords; ++i) {
      if (guest.word(InstanceGuest::kList + 4 * (words + i)) != kGuard) std::abort();
    }
  }
  guest.call(symbols::sym_MdlDestroyAll, {});
  guest.call(symbols::sym_instance_heap_check, {});
  guest.call(symbols::sym_ResReleaseByType, {0xFFFFFFFF, 0, static_cast<u32>(-1)});
  if (guest.heap_used() != heap) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static InstanceGuest guest;
  // The world and the model system set up once: every input starts from that RAM, its pack
  // opened there. The world's clearing of its whole heap, run again for every input, took
  // four fifths of the time.
  static kelprun::RamSnapshot start = [] {
    guest.reset({}, kHeapBytes, true);
    guest.call(symbols::sym_MdlSystemInit, {});
    return kelprun::RamSnapshot(guest.runtime().memory);
  }();
  if (size < 2 || size > 0x100000) return 0;
  try {
    run(guest, start, data[0], std::vector<u8>(data + 1, data + size));
  } catch (const std::exception& stopped) {
    std::fprintf(stderr, "%s\n", stopped.what());
    std::abort();
  }
  return 0;
}
