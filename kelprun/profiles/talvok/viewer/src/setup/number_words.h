#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace talvok {

// The leading decimal digits as an unsigned number (none give 0), saturated at `max`.
std::uint64_t leading_digits(std::string_view text, std::uint64_t max);

// The whole word as the C library's strtod reads it (leading blanks allowed, nothing after
// the number), only when it is finite; nan and inf count as no number.
std::optional<double> finite_number(std::string_view word);

// The leading number as strtod reads it (the rest of the word ignored, 0 when there is none);
// nothing when that number is not finite.
std::optional<double> leading_finite_number(std::string_view word);

// The number as a float when it lies within the float range (a larger one would not be
// finite as a float).
std::optional<float> as_finite_float(std::optional<double> number);

}  // namespace talvok
