// Integer rules the arithmetic of both script machines (the sequence scripts' and the effect
// scripts') shares, defined where the game's C left them open: division by zero, the one
// overflowing quotient, powers, and float to integer conversion.
#pragma once

#include <stdint.h>

// a / b toward zero; a / 0 is 0 and INT_MIN / -1 is INT_MIN.
int32_t SeqDivide(int32_t a, int32_t b);
// a % b with the sign of a; a % 0 is a and INT_MIN % -1 is 0.
int32_t SeqRemainder(int32_t a, int32_t b);
// base to the power exponent in exact integers (square and multiply): a result outside 32
// bits is 0x7FFFFFFF; a negative exponent gives 1 / base^|exponent| truncated (0x7FFFFFFF
// for base 0).
int32_t SeqPower(int32_t base, int32_t exponent);
// The float's integer part; NaN and values outside 32 bits give 0x7FFFFFFF, as the
// handheld's conversion does.
int32_t SeqTruncate(float value);
// The value clamped to 32 bits.
int32_t SeqSaturate(int64_t value);
