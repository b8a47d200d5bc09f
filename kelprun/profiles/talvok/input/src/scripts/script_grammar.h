#pragma once
#include <string_view>
#include <vector>

#include "kelprun/types.h"

// The grammar all the scripts share: items split at every ',' (a final comma adds
// nothing), names split at every '+', numbers read base 10 from leading blanks to the
// first non-digit (none read as 0).
namespace talvok::script_grammar {

std::vector<std::string_view> items(std::string_view text);
std::vector<std::string_view> names(std::string_view text);
kelprun::u64 number(std::string_view text);
// An optional sign, then as `number`.
kelprun::i64 signed_number(std::string_view text);

// START '-' END ':' NAMES with '-' and ':' their first occurrences; false when either is
// missing or ':' comes first.
struct Span {
  kelprun::u64 start = 0;
  kelprun::u64 end = 0;
  std::string_view names;
};
bool span_item(std::string_view item, Span& span);

}  // namespace talvok::script_grammar
