/* Comparisons of doubles, with the results the compiler's calls test: __eqdf2 and __nedf2
   are 0 for equal, __lt/__le are negative or 0 when the relation holds, __gt/__ge positive
   or 0; an unordered pair (a NaN) makes every relation false. +0 equals -0. */
#include "soft_float_parts.h"

int __eqdf2(double x, double y);
int __nedf2(double x, double y);
int __ltdf2(double x, double y);
int __ledf2(double x, double y);
int __gtdf2(double x, double y);
int __gedf2(double x, double y);
int __unorddf2(double x, double y);

static int compare(double x, double y, int unordered) {
  u64 a = double_bits(x), b = double_bits(y);
  if (double_is_nan(a) || double_is_nan(b)) return unordered;
  if (double_is_zero(a) && double_is_zero(b)) return 0;
  if (a == b) return 0;
  int a_negative = (int)(a >> 63), b_negative = (int)(b >> 63);
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  /* Same sign: the bit patterns order like the magnitudes. */
  int below = (a < b) != a_negative;
  return below ? -1 : 1;
}

int __eqdf2(double x, double y) { return compare(x, y, 1); }
int __nedf2(double x, double y) { return compare(x, y, 1); }
int __ltdf2(double x, double y) { return compare(x, y, 2); }
int __ledf2(double x, double y) { return compare(x, y, 2); }
int __gtdf2(double x, double y) { return compare(x, y, -2); }
int __gedf2(double x, double y) { return compare(x, y, -2); }

int __unorddf2(double x, double y) {
  return double_is_nan(double_bits(x)) || double_is_nan(double_bits(y));
}
