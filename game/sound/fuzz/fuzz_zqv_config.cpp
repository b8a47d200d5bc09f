// The recompiled configuration reader on fuzzed texts. The text (up to its first zero) lies
// in guest memory with non-zero bytes right after its end, so a walk past the end shows. A
// finding: a value of zqvConfGetInt, for any key the library reads, other than the host
// parser's on the text alone; a start or shut-down that stops the guest or leaves the heap
// or the kernel with more than before.
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "zqv_config_model.h"
#include "zqv_guest.h"

using kelprun::u32;
using kelprun::u8;
using zqv_test::ZqvGuest;
namespace symbols = zqv_test::symbols;

namespace {

constexpr int kDefault = 0x7777;

void run(ZqvGuest& guest, const std::string& text) {
  guest.reset_texts();
  // The device calls the start makes are noted for the tests that read them; kept from one
  // input to the next they grew without end, and libFuzzer then searched for a leak after
  // every input.
  guest.clear_noted();
  const u32 address = guest.text(text);
  const std::vector<u8> guard(64, 0xA5);
  guest.runtime().memory.copy_in(address + static_cast<u32>(text.size()) + 1, guard);
  guest.text(std::string(64, '\xA5'));  // the cursor past the guard
  for (int k = 0; k < zqv_test::kConfigKeyCount; ++k) {
    const u32 key = guest.text(zqv_test::kConfigKeys[k]);
    const int value = guest.icall(symbols::sym_zqvConfGetInt, {address, key, 0, kDefault});
    if (value != zqv_test::config_value(text, zqv_test::kConfigKeys[k]).value_or(kDefault)) std::abort();
  }
  const u32 blocks = guest.call(symbols::sym_zqv_heap_blocks, {});
  if (guest.icall(symbols::sym_zqvSysInit, {address}) == 1) guest.call(symbols::sym_zqvSysTerm, {});
  if (guest.call(symbols::sym_zqv_heap_blocks, {}) != blocks || guest.semaphores() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static ZqvGuest guest;
  static const bool quiet = (guest.call(symbols::sym_zqvSetDebugFlag, {0}), true);
  (void)quiet;
  if (size > 16384) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  try {
    run(guest, text);
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
