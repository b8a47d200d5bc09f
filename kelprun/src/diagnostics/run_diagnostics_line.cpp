/*
 * Builds a diagnostic line piece by piece in one string and hands it to stderr in a single call.
 * The appending methods return the line itself, so callers chain them and finish with emit. Guest
 * memory is read through helpers that share one range check, except that append_fields leaves the
 * check to its caller.
 */
#include <cstdio>

#include "kelprun/allegrex_context.h"
#include "kelprun/crash_report.h"
#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "kelprun/run_diagnostics.h"

namespace kelprun {

DiagnosticLine& DiagnosticLine::text(std::string_view piece) {
  text_ += piece;
  return *this;
}

DiagnosticLine& DiagnosticLine::hex(std::string_view key, u32 value) {
  text_ += key;
  text_ += format_hex32(value);
  return *this;
}

DiagnosticLine& DiagnosticLine::dec(std::string_view key, u64 value) {
  text_ += key;
  text_ += std::to_string(value);
  return *this;
}

DiagnosticLine& DiagnosticLine::sdec(std::string_view key, i64 value) {
  text_ += key;
  text_ += std::to_string(value);
  return *this;
}

DiagnosticLine& DiagnosticLine::registers(const AllegrexContext& ctx,
                                          std::initializer_list<u32> numbers) {
  for (const u32 n : numbers) {
    text_ += ' ';
    text_ += gpr_name(n);
    text_ += '=';
    text_ += format_hex32(ctx.gpr(n));
  }
  return *this;
}

DiagnosticLine& DiagnosticLine::guest_string(std::string_view key, const GuestMemory& memory,
                                             u32 address, u64 max_bytes) {
  text_ += key;
  text_ += '"';
  std::string value;
  for (u64 i = 0; i < max_bytes; ++i) {
    if (!guest_readable(memory, address, i, 1)) return *this;
    const u8 byte = memory.load8(static_cast<u32>(address + i));
    if (byte == 0) {
      text_ += value;
      text_ += '"';
      return *this;
    }
    value.push_back(static_cast<char>(byte));
  }
  return *this;
}

// Meant to be called once per line: the text is not cleared, so a second call would print it
// again.
void DiagnosticLine::emit() {
  text_ += '\n';
  std::fputs(text_.c_str(), stderr);
}

// The sum is taken in 64 bits: base 0xFFFFFFF0 with offset 0x20 gives 0x100000010 and is refused,
// where 32 bits would wrap to 0x10.
bool guest_readable(const GuestMemory& memory, u32 base, u64 offset, u64 length) {
  const u64 start = static_cast<u64>(base) + offset;
  if (start > 0xFFFFFFFFu) return false;
  return memory.in_range(static_cast<u32>(start), length);
}

// An empty result means unreadable, which keeps it apart from a word that holds 0.
std::optional<u32> peek_word(const GuestMemory& memory, u32 base, u64 offset) {
  if (!guest_readable(memory, base, offset, 4)) return std::nullopt;
  return memory.load32(static_cast<u32>(base + offset));
}

// Loads without a range check, so the caller must first have tested a range that covers the
// highest field offset plus 4.
void append_fields(DiagnosticLine& line, const GuestMemory& memory, u32 base,
                   std::span<const WordField> fields) {
  for (const WordField& field : fields) {
    const u32 value = memory.load32(base + field.offset);
    if (field.decimal) {
      line.dec(field.key, value);
    } else {
      line.hex(field.key, value);
    }
  }
}

}  // namespace kelprun
