#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kelprun/run_settings.h"
#include "kelprun/types.h"

namespace kelprun {

class Runtime;
class GuestMemory;
struct AllegrexContext;

// The variable parsed as an unsigned number in C notation; unset, empty or not wholly a
// number gives the fallback.
u64 read_env_u64(const char* name, u64 fallback);

// The instrumented loops; run_loop has already cleared the stop and set the start pc.
void run_profile_window(Runtime& runtime, const RunSettings& settings, u64 max_dispatches);
void run_diagnostic_loop(Runtime& runtime, const RunSettings& settings, u64 max_dispatches);

// One top-level dispatch as the diagnostic loop keeps it.
struct RecentDispatch {
  u32 pc = 0;
  u32 a0 = 0;
  u32 a1 = 0;
  u32 a2 = 0;
  u32 a3 = 0;
  u32 sp = 0;
  u32 ra = 0;
  i32 thread_uid = -1;
  char thread_name[64] = {};
};
static_assert(sizeof(RecentDispatch) == 96);

constexpr u32 recent_capacity() { return 64; }

// The last recent_capacity() top-level dispatches, overwriting the oldest.
class RecentDispatchRing {
 public:
  void push(const RecentDispatch& record);
  u32 count() const { return count_; }
  // The i-th record, oldest first (i < count()).
  const RecentDispatch& oldest(u32 i) const;

 private:
  std::array<RecentDispatch, recent_capacity()> records_{};
  u32 next_ = 0;
  u32 count_ = 0;
};

// Prints header + " count=N" and the ring's records, oldest first, to the error stream.
void print_recent_dispatches(const RecentDispatchRing& ring, std::string_view header);

// Dispatches per guest pc.
using DispatchProfile = std::unordered_map<u32, u64>;

// Prints tag + " " + pc + " count=" + count + " name=" + name for the first `limit`
// entries, highest count first (equal counts by pc).
void print_profile_rows(const Runtime& runtime, const DispatchProfile& profile,
                        std::string_view tag, std::size_t limit);

// One diagnostic line, built in pieces and written to the error stream at once.
class DiagnosticLine {
 public:
  explicit DiagnosticLine(std::string_view head) : text_(head) {}
  DiagnosticLine& text(std::string_view piece);
  DiagnosticLine& hex(std::string_view key, u32 value);  // key + "0x%08X"
  DiagnosticLine& dec(std::string_view key, u64 value);
  DiagnosticLine& sdec(std::string_view key, i64 value);
  // " name=value" in hex for each general register given by number.
  DiagnosticLine& registers(const AllegrexContext& ctx, std::initializer_list<u32> numbers);
  // key, a double-quote, the guest string at address (at most max_bytes bytes with its
  // terminator) and a closing double-quote; a failed read ends the item after the
  // opening quote.
  DiagnosticLine& guest_string(std::string_view key, const GuestMemory& memory, u32 address,
                               u64 max_bytes);
  void emit();

 private:
  std::string text_;
};

// Range-checked guest reads: the bytes [base + offset, + length) must lie wholly in guest
// memory, computed without 32-bit wrap.
bool guest_readable(const GuestMemory& memory, u32 base, u64 offset, u64 length);
// The word at base + offset when readable.
std::optional<u32> peek_word(const GuestMemory& memory, u32 base, u64 offset);

// One guest word of a record printed by a diagnostic: key, byte offset, and whether the
// value is written in decimal (else hex).
struct WordField {
  std::string_view key;
  u32 offset;
  bool decimal;
};
// Appends the fields of the record at base; the caller has checked that they are readable.
void append_fields(DiagnosticLine& line, const GuestMemory& memory, u32 base,
                   std::span<const WordField> fields);

// The checks before a diagnostic-loop call that every guest has; the guest's own records are
// read by the probes its program registers (diagnostic_probes.h).
void trace_pc_diagnostic(const Runtime& runtime, const RunSettings& settings, u32 pc);
void trace_dispatch(const Runtime& runtime, u32 pc);

}  // namespace kelprun
