/* Calls of the formatter shared with the host test, which runs them through the host's
   snprintf: X(buffer size, format, arguments...). */
#ifndef FORMAT_CASES_H
#define FORMAT_CASES_H

/* Pairs each format string with its arguments and an output buffer size, so that whoever defines X
   decides what a case becomes. The edges are deliberate: %hhd keeps the low byte of 0x1FF and
   prints -1, %hd turns 0x18000 into -32768, and the ties 2.5, 3.5 and 0.5 round to the even 2, 4
   and 0. A %c of 0 puts a NUL before the final full stop, so a string comparison stops short of
   it. Size 8 leaves room for "truncat" and the NUL, size 1 for the NUL alone, and the %lld|%llu
   case needs 41 characters and overflows its 32 bytes too. */
#define FORMAT_CASES(X)                                                              \
  X(32, "%d|%i|%u", -42, 17, 3000000000u)                                            \
  X(32, "%d|%d", (-2147483647 - 1), 2147483647)                                      \
  X(32, "%x|%X|%o", 0xDEADBEEFu, 0xABCu, 8u)                                         \
  X(32, "[%8d][%-8d][%08d]", -123, 45, -67)                                          \
  X(32, "[%+d][% d][%+d]", 5, 6, -7)                                                 \
  X(32, "[%.3d][%5.2d][%.0d]", 7, -3, 0)                                             \
  X(32, "[%*d][%-*d]", 6, 42, 5, 9)                                                  \
  X(32, "%lld|%llu", -9000000000000000000ll, 18000000000000000000ull)                \
  X(32, "%llx|%hhd|%hd", 0x123456789ABCDEFull, 0x1FF, 0x18000)                       \
  X(32, "%zu|%lu|%c%c", (__SIZE_TYPE__)12345, 4000000000ul, 'o', 'k')                \
  X(32, "[%s][%.2s][%6s][%-6s]", "abc", "xyz", "hi", "lo")                           \
  X(32, "100%%|%s|[%3c][%-3c]|%c.", "done", 'a', 'b', 0)                             \
  X(32, "%f|%f|%.3f", 1.5, -0.0, 2.0 / 3.0)                                       \
  X(32, "%F|%.9f", 0.1f, 0.1)                                                      \
  X(32, "[%8.2f][%-8.1f]", 3.14159, -2.25)                                         \
  X(32, "[%08.3f][%+.1f][% .0f]", -1.5, 7.25, 0.75)                                \
  X(32, "%.2f|%.0f|%.0f|%.1f|%.0f", 0.125, 2.5, 3.5, 0.05, 0.5)                     \
  X(32, "%f|%.10f", 123456789.0, 1e-7)                                             \
  X(32, "%.1f|%f", 4e18, 9.999999e-7)                                              \
  X(32, "(%f,%f,%f)", 1.0, -0.5, 1e6)                                              \
  X(32, "%4.2f |%4.2f |%4.2f ", 1.5, -12.345, 1234.5678)                           \
  X(32, "[%f][%-5f][%5f]", __builtin_inf(), -__builtin_inf(), __builtin_nan(""))  \
  X(8, "truncated %d", 123456)                                                       \
  X(1, "%s", "nothing fits")

#endif
