// Going back to a copy of RAM after writes through every path that writes it: the generated
// code's stores (page-crossing ones included), the host accessors, the word pairs, range
// copies and clears, and host pointers handed out for writing. The checked layout copies
// back just the written pages; the reserved layout all of RAM.
#include "kelprun/ram_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"
#include "support/scoped_environment.h"

namespace kelprun {
namespace {

constexpr u32 kRamBytes = 0x2000000;
constexpr u32 kPages = kRamBytes / GuestMemory::kWrittenPageSize;
// The last two bytes of one page and the first two of the next.
constexpr u32 kAcross = 0x08900FFE;

struct Writer {
  std::string what;
  std::function<void(Runtime&)> write;
  u32 pages;    // the pages it touches
};

std::vector<u8> ram_of(const GuestMemory& memory) {
  return {memory.ram_base(), memory.ram_base() + memory.ram_size()};
}

TEST(RamSnapshot, RestoresWhatEveryWritingPathChanged) {
  const std::vector<u8> bytes(9000, 0x5A);
  const Writer writers[] = {
      {"generated store8", [](Runtime& rt) { store8(make_memory_view(rt), 0x08A00000, 0x11); }, 1},
      {"generated store16 across pages", [](Runtime& rt) { store16(make_memory_view(rt), kAcross + 1, 0x2222); }, 2},
      {"generated store32 across pages", [](Runtime& rt) { store32(make_memory_view(rt), kAcross, 0x33333333); }, 2},
      {"host store32", [](Runtime& rt) { rt.memory.store32(kAcross, 0x44444444); }, 2},
      {"view store16", [](Runtime& rt) { rt.memory.view_store16(0x09FFFFFE, 0x5555); }, 1},
      {"word pair", [](Runtime& rt) { rt.memory.store_word_left(0x08A00001, 0x66666666); }, 1},
      {"copy in", [&](Runtime& rt) { rt.memory.copy_in(kAcross - 2000, bytes); }, 3},
      {"zero", [](Runtime& rt) { rt.memory.zero(0x08804000, 0x3000); }, 3},
      {"host pointer", [](Runtime& rt) { rt.memory.host_pointer(kAcross, 4)[3] = 0x77; }, 2},
  };
  for (const bool checked : {true, false}) {
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    Runtime rt(kRamBytes);
    // The sanitizer builds take the checked layout whatever is asked.
    const bool tracked = rt.memory.guest_base() == nullptr;
    // Set-up leaves non-zero bytes in every page the writers touch.
    for (u32 at = 0x08804000; at < 0x08A01000; at += 0x100) rt.memory.store32(at, at);
    rt.memory.store32(0x09FFFFFC, 0x0BADF00D);
    const std::vector<u8> start = ram_of(rt.memory);
    RamSnapshot snapshot(rt.memory);
    for (const Writer& w : writers) {
      SCOPED_TRACE(w.what + (tracked ? " (checked)" : " (reserved)"));
      w.write(rt);
      ASSERT_NE(ram_of(rt.memory), start);
      snapshot.restore();
      EXPECT_EQ(snapshot.pages_restored(), tracked ? w.pages : kPages);
      EXPECT_EQ(ram_of(rt.memory), start);
    }
    // Nothing written, nothing to copy; reads mark nothing.
    (void)rt.memory.load32(kAcross);
    (void)load32(make_memory_view(rt), 0x08A00000);
    std::vector<u8> out(64);
    rt.memory.copy_out(0x08804000, out);
    snapshot.restore();
    EXPECT_EQ(snapshot.pages_restored(), tracked ? 0u : kPages);
  }
}

}  // namespace
}  // namespace kelprun
