/*
 * Formats text for vsnprintf and snprintf without allocating or keeping state between calls. The
 * main loop copies plain characters and, at a '%', reads a Spec, a length code and the conversion
 * letter in that order, since '*' counts take their arguments before the value does. Numbers
 * become digit characters first and then pass through put_number, which alone places sign, zeros
 * and padding. Output goes character by character through one bounded sink that goes on counting
 * after the buffer is full.
 */
#include "sdk/format.h"

#include "sdk/string.h"

/* Sink for one formatting call. `length` may pass `size`; what is stored never does. */
typedef struct {
  char* buffer;
  size_t size;
  size_t length; /* characters the whole text needs */
} Output;

/* Keeps the last byte for the terminator: with size 4, "hello" stores "hel" while length reaches
   5. The test adds to length rather than subtracting from size, so a size of 0 stores nothing
   instead of wrapping round. */
static void put(Output* out, char c) {
  if (out->length + 1 < out->size) out->buffer[out->length] = c;
  ++out->length;
}

static void repeat(Output* out, char c, int count) {
  for (; count > 0; --count) put(out, c);
}

typedef struct {
  int left;  /* '-' */
  int zero;  /* '0' */
  int plus;  /* '+' */
  int space; /* ' ' */
  int width;
  int precision; /* -1 when not given */
} Spec;

/* Writes `digits` (count characters, most significant first) with sign, padding and the
   minimum digit count of the precision. */
static void put_number(Output* out, const Spec* spec, char sign, const char* digits, int count) {
  int zeros = spec->precision > count ? spec->precision - count : 0;
  /* An explicit precision of 0 prints the value 0 as no digits at all, though sign and width still
     apply. */
  if (spec->precision == 0 && count == 1 && digits[0] == '0') count = 0;
  int body = zeros + count + (sign ? 1 : 0);
  int pad = spec->width > body ? spec->width - body : 0;
  /* Zero padding becomes extra leading zeros so that it lands after the sign: width 6 with -42
     gives body 3, pad 3 and "-00042". A '-' flag or a given precision turns it off and the padding
     stays spaces. */
  if (spec->zero && !spec->left && spec->precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!spec->left) repeat(out, ' ', pad);
  if (sign) put(out, sign);
  repeat(out, '0', zeros);
  for (int i = 0; i < count; ++i) put(out, digits[i]);
  if (spec->left) repeat(out, ' ', pad);
}

static void put_unsigned(Output* out, const Spec* spec, char sign, unsigned long long value,
                         unsigned base, int upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  /* Filled from the end backwards; the longest case, 64 bits in octal, takes 22 digits. The loop
     runs at least once, so 0 yields "0". */
  char digits[24];
  int count = 0;
  /* Division by a 32-bit base keeps to the SDK's own 64-bit helpers. */
  do {
    digits[sizeof digits - 1 - count] = alphabet[value % base];
    value /= base;
    ++count;
  } while (value);
  put_number(out, spec, sign, digits + sizeof digits - count, count);
}

/* a * b - p exactly, for p the rounded product (Dekker's product of the halves). */
static double product_error(double a, double b, double p) {
  /* Splits each 53-bit significand into halves short enough for their products to be exact. The
     result depends on the operations running in the written order; algebraic simplification would
     reduce the halves and the error to nothing. */
  const double split = 134217729.0; /* 2^27 + 1 */
  const double ca = split * a, cb = split * b;
  const double a_high = ca - (ca - a), a_low = a - a_high;
  const double b_high = cb - (cb - b), b_low = b - b_high;
  return ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

/* %f: the value rounded to the precision (6 by default) from its exact binary value, ties to
   even; magnitudes from 9.2e18 on give their leading digits and zeros. */
static void put_fixed(Output* out, const Spec* spec, double value) {
  char sign = spec->plus ? '+' : spec->space ? ' ' : 0;
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  /* Reads the sign bit itself, because -0.0 does not compare below 0 and would lose its '-'. */
  if (bits >> 63) {
    sign = '-';
    value = -value;
  }
  Spec text = *spec;
  /* The precision is spent on the decimals here; left in place, put_number would take it for a
     minimum digit count. */
  text.precision = -1;
  if (value != value || value - value != 0.0) { /* NaN, infinity */
    text.zero = 0;
    put_number(out, &text, sign, value != value ? "nan" : "inf", 3);
    return;
  }
  /* At most 15 decimals are produced, which keeps the scaled fraction below 2^53 and fits the 16
     bytes that `body` sets aside for the point and decimals. */
  const int precision = spec->precision < 0 ? 6 : spec->precision > 15 ? 15 : spec->precision;
  int zeros = 0; /* integer digits past what 64 bits hold */
  /* Brings the value under 2^63 so that the integer conversion fits. 1e19 becomes 1e18 with one
     zero to append. */
  while (value >= 9.2e18) {
    value /= 10.0;
    ++zeros;
  }
  uint64_t whole = (uint64_t)value;
  double fraction = value - (double)whole;
  uint64_t scale = 1;
  for (int i = 0; i < precision; ++i) scale *= 10;
  const double scaled = fraction * (double)scale;
  uint64_t digits = (uint64_t)scaled;
  const double rest = scaled - (double)digits;
  /* A rounded product on the half-way point is decided by the product's exact value. */
  if (rest == 0.5) {
    const double error = product_error(fraction, (double)scale, scaled);
    const uint64_t last_digit = precision > 0 ? digits : whole;
    /* 0.125 to two places scales to exactly 12.5, and the even 12 stays. 0.45 to one place scales
       to a rounded 4.5, but its stored value is slightly above 0.45, so the error is positive and
       it gives 0.5. With precision 0 the parity is that of the whole part: 2.5 gives 2, 3.5 gives
       4. */
    if (error > 0.0 || (error == 0.0 && (last_digit & 1))) ++digits;
  } else if (rest > 0.5) {
    ++digits;
  }
  /* Carries a fraction that rounded up to a full unit: 1.999 to two places reaches 100 of 100 and
     prints 2.00. */
  if (digits >= scale) {
    digits -= scale;
    ++whole;
  }
  char body[24 + 310 + 16]; /* digits, the zeros of the largest double, the fraction */
  int count = 0;
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = (char)('0' + whole % 10);
    whole /= 10;
  } while (whole);
  while (n) body[count++] = reversed[--n];
  for (; zeros > 0; --zeros) body[count++] = '0';
  if (precision > 0) {
    body[count++] = '.';
    /* Filled from the right so that leading zeros of the fraction are kept: digits 5 at precision
       2 gives "05". */
    for (int i = precision - 1; i >= 0; --i) {
      body[count + i] = (char)('0' + digits % 10);
      digits /= 10;
    }
    count += precision;
  }
  put_number(out, &text, sign, body, count);
}

static void put_text(Output* out, const Spec* spec, const char* text) {
  if (!text) text = "(null)";
  /* With a precision, no byte beyond that many is read, so the text then needs no terminator. */
  int count = (int)(spec->precision >= 0 ? strnlen(text, (size_t)spec->precision)
                                         : strlen(text));
  int pad = spec->width > count ? spec->width - count : 0;
  if (!spec->left) repeat(out, ' ', pad);
  for (int i = 0; i < count; ++i) put(out, text[i]);
  if (spec->left) repeat(out, ' ', pad);
}

/* Without digits the result is 0, so "%.f" means precision 0. A '*' may return a negative number,
   which read_spec interprets. */
static int read_count(const char** format, va_list* args) {
  if (**format == '*') {
    ++*format;
    return va_arg(*args, int);
  }
  int value = 0;
  while (**format >= '0' && **format <= '9') value = value * 10 + (*(*format)++ - '0');
  return value;
}

/* Reads the flags, width and precision after '%'. */
static Spec read_spec(const char** format, va_list* args) {
  Spec spec = {0, 0, 0, 0, 0, -1};
  for (;; ++*format) {
    char c = **format;
    if (c == '-') spec.left = 1;
    else if (c == '0') spec.zero = 1;
    else if (c == '+') spec.plus = 1;
    else if (c == ' ') spec.space = 1;
    else break;
  }
  spec.width = read_count(format, args);
  if (spec.width < 0) {
    spec.left = 1;
    spec.width = -spec.width;
  }
  if (**format == '.') {
    ++*format;
    spec.precision = read_count(format, args);
    if (spec.precision < 0) spec.precision = -1;
  }
  return spec;
}

/* 0 int, 1 long, 2 long long, -1 short, -2 char, 3 size_t. */
static int read_length(const char** format) {
  int length = 0;
  for (;; ++*format) {
    char c = **format;
    if (c == 'l') length = length == 1 ? 2 : 1;
    else if (c == 'h') length = length == -1 ? -2 : -1;
    else if (c == 'z') length = 3;
    else return length;
  }
}

/* Types narrower than int arrive promoted to int, so they are fetched as int and then cut down:
   300 with "hh" gives 44. */
static long long signed_argument(int length, va_list* args) {
  if (length == 2) return va_arg(*args, long long);
  if (length == 1) return va_arg(*args, long);
  int value = va_arg(*args, int);
  if (length == -1) return (short)value;
  if (length == -2) return (signed char)value;
  return value;
}

static unsigned long long unsigned_argument(int length, va_list* args) {
  if (length == 2) return va_arg(*args, unsigned long long);
  if (length == 1) return va_arg(*args, unsigned long);
  if (length == 3) return va_arg(*args, size_t);
  unsigned value = va_arg(*args, unsigned);
  if (length == -1) return (unsigned short)value;
  if (length == -2) return (unsigned char)value;
  return value;
}

int vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
  Output out = {buffer, size, 0};
  va_list list;
  /* Works on a copy because the helpers advance the list through a pointer, and a va_list
     parameter may be an array type that has decayed. */
  va_copy(list, args);
  while (*format) {
    if (*format != '%') {
      put(&out, *format++);
      continue;
    }
    ++format;
    Spec spec = read_spec(&format, &list);
    int length = read_length(&format);
    /* Does not step over the terminator, so a format that ends inside a conversion still ends the
       loop. */
    char conversion = *format ? *format++ : 0;
    switch (conversion) {
      case 'd':
      case 'i': {
        long long value = signed_argument(length, &list);
        char sign = value < 0 ? '-' : spec.plus ? '+' : spec.space ? ' ' : 0;
        /* Negates in unsigned arithmetic, since the most negative long long has no positive
           counterpart. */
        unsigned long long magnitude =
            value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
        put_unsigned(&out, &spec, sign, magnitude, 10, 0);
        break;
      }
      case 'u':
        put_unsigned(&out, &spec, 0, unsigned_argument(length, &list), 10, 0);
        break;
      case 'x':
      case 'X':
        put_unsigned(&out, &spec, 0, unsigned_argument(length, &list), 16, conversion == 'X');
        break;
      case 'o':
        put_unsigned(&out, &spec, 0, unsigned_argument(length, &list), 8, 0);
        break;
      case 'p': {
        put(&out, '0');
        put(&out, 'x');
        /* Zero flag and width 8: address 0x1234 prints as 0x00001234. */
        Spec digits = {0, 1, 0, 0, 8, -1};
        put_unsigned(&out, &digits, 0, (size_t)va_arg(list, void*), 16, 0);
        break;
      }
      case 'c': {
        int pad = spec.width > 1 ? spec.width - 1 : 0;
        if (!spec.left) repeat(&out, ' ', pad);
        put(&out, (char)va_arg(list, int));
        if (spec.left) repeat(&out, ' ', pad);
        break;
      }
      case 's':
        put_text(&out, &spec, va_arg(list, const char*));
        break;
      case 'f':
      case 'F':
        put_fixed(&out, &spec, va_arg(list, double));
        break;
      case '%':
        put(&out, '%');
        break;
      case 0:
        break;
      default: /* an unknown conversion is written as it stands */
        put(&out, '%');
        put(&out, conversion);
        break;
    }
  }
  va_end(list);
  /* Terminates at the end of the text or in the last byte when cut. With size 0 the buffer is not
     touched and may be null. The result is the uncut length, so a value of `size` or more means
     truncation. */
  if (size) buffer[out.length < size ? out.length : size - 1] = 0;
  return (int)out.length;
}

int snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}
