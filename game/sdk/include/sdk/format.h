/* Text formatting: %d %i %u %x %X %o %c %s %p %%, the flags '-', '0', '+' and ' ', field
   width and precision (also '*'), and the length modifiers hh, h, l, ll and z. Output is
   cut at `size` - 1 characters and always terminated when `size` is not 0; the result is
   the length the whole text would have. */
#ifndef SDK_FORMAT_H
#define SDK_FORMAT_H

#include <stdarg.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int vsnprintf(char* buffer, size_t size, const char* format, va_list args);
int snprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

SDK_EXTERN_C_END

#endif
