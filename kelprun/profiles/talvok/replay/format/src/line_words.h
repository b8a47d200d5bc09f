#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "kelprun/types.h"

// The words of one replay-file line and the lenient number readings of the C library (a
// number that does not parse reads as 0; the writer always writes valid ones).
namespace talvok {

class LineWords {
 public:
  explicit LineWords(std::string_view line);

  // The line's first word.
  std::string_view key() const { return key_; }
  // The next blank-delimited word after the key; empty past the end.
  std::string_view word();
  // Everything after the key and the blanks that follow it.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
  std::string_view key_;
  std::string_view rest_;
};

kelprun::i64 signed_decimal(std::string_view text);     // like atoi, saturating
kelprun::u64 unsigned_decimal(std::string_view text);   // like strtoull base 10
kelprun::u32 hex_word(std::string_view text);           // like strtoul base 16, cut to 32 bits
kelprun::u64 hex_number(std::string_view text);         // like strtoull base 16

kelprun::u32 as_u32(kelprun::u64 value);  // saturating
kelprun::i32 clamped(kelprun::i64 value, kelprun::i32 low, kelprun::i32 high);

}  // namespace talvok
