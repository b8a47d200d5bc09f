#pragma once
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "talvok/adhoc/adhoc_errors.h"
#include "talvok/adhoc/air_config.h"

namespace talvok {

// Argument n of a call: a0-a3, then t0-t3, then the words the caller left on its stack.
inline kelprun::u32 call_arg(kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx, int n) {
  using C = kelprun::AllegrexContext;
  if (n < 4) return ctx.gpr(C::kA0 + n);
  if (n < 8) return ctx.gpr(C::kT0 + n - 4);
  const kelprun::u32 at = ctx.gpr(C::kSp) + 4 * static_cast<kelprun::u32>(n - 8);
  return runtime.memory.in_range(at, 4) ? runtime.memory.load32(at) : 0;
}

// Guest buffers as the calls pass them; every one is checked against guest memory, a bad one
// reads as absent.
inline std::optional<std::vector<kelprun::u8>> read_guest(kelprun::Runtime& runtime, kelprun::u32 address,
                                                          kelprun::u32 size) {
  if (size == 0) return std::vector<kelprun::u8>{};
  if (address == 0 || !runtime.memory.in_range(address, size)) return std::nullopt;
  std::vector<kelprun::u8> bytes(size);
  for (kelprun::u32 i = 0; i < size; ++i) bytes[i] = runtime.memory.load8(address + i);
  return bytes;
}

inline bool write_guest(kelprun::Runtime& runtime, kelprun::u32 address, std::span<const kelprun::u8> bytes) {
  if (bytes.empty()) return true;
  if (address == 0 || !runtime.memory.in_range(address, bytes.size())) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) runtime.memory.store8(address + static_cast<kelprun::u32>(i), bytes[i]);
  return true;
}

inline bool guest_word(kelprun::Runtime& runtime, kelprun::u32 address) {
  return address != 0 && runtime.memory.in_range(address, 4);
}

inline std::optional<AdhocMac> read_mac(kelprun::Runtime& runtime, kelprun::u32 address) {
  const auto bytes = read_guest(runtime, address, 6);
  if (!bytes) return std::nullopt;
  AdhocMac mac{};
  std::copy(bytes->begin(), bytes->end(), mac.begin());
  return mac;
}

// A list of records chained by their `next` word into the caller's buffer, as far as it holds
// whole records; the size word then says how many bytes were written, or, without a buffer,
// how many the whole list takes. `fill` (index, record) fills every field but `next`.
template <typename Record, typename Fill>
kelprun::u32 write_record_list(kelprun::Runtime& runtime, kelprun::u32 size_at, kelprun::u32 buffer,
                               kelprun::u32 count, Fill fill) {
  if (!guest_word(runtime, size_at)) return kAdhocInvalidArgument;
  constexpr kelprun::u32 entry = sizeof(Record);
  if (buffer == 0) {
    runtime.memory.store32(size_at, count * entry);
    return 0;
  }
  const kelprun::u32 fits = std::min<kelprun::u32>(runtime.memory.load32(size_at) / entry, count);
  if (!runtime.memory.in_range(buffer, kelprun::u64{fits} * entry)) return kAdhocInvalidArgument;
  for (kelprun::u32 i = 0; i < fits; ++i) {
    Record record{};
    fill(i, record);
    record.next = i + 1 < fits ? buffer + (i + 1) * entry : 0;
    write_guest(runtime, buffer + i * entry, std::span(reinterpret_cast<const kelprun::u8*>(&record), entry));
  }
  runtime.memory.store32(size_at, fits * entry);
  return 0;
}

}  // namespace talvok
