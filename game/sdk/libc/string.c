/* Byte-wise on purpose: small, obviously right, and free of alignment traps. Built with
   -fno-tree-loop-distribute-patterns so the loops do not turn into calls of themselves. */
#include "sdk/string.h"

/* At its fixed address in Talvok7Main (SDK_MEMCPY in the guest address map), where host
   features see the copies; a call of its own everywhere. */
__attribute__((section(".pinned_text.SDK_MEMCPY"), noinline))
void* memcpy(void* dst, const void* src, size_t n) {
  unsigned char* d = dst;
  const unsigned char* s = src;
  while (n--) *d++ = *s++;
  return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
  unsigned char* d = dst;
  const unsigned char* s = src;
  /* memcpy here copies in ascending order, so it also serves an overlap where dst lies below src.
     With dst inside the source, as in dst = src + 1, an ascending copy would read bytes it had
     just overwritten, so that case runs from the last byte down. */
  if (d <= s || d >= s + n) return memcpy(dst, src, n);
  while (n--) d[n] = s[n];
  return dst;
}

void* memset(void* dst, int value, size_t n) {
  unsigned char* d = dst;
  while (n--) *d++ = (unsigned char)value;
  return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
  const unsigned char* x = a;
  const unsigned char* y = b;
  for (; n; --n, ++x, ++y) {
    /* Bytes compare as unsigned, so 0x80 ranks above 0x7F. */
    if (*x != *y) return *x < *y ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* s, int value, size_t n) {
  const unsigned char* p = s;
  for (; n; --n, ++p) {
    if (*p == (unsigned char)value) return (void*)p;
  }
  return 0;
}

size_t strlen(const char* s) {
  const char* p = s;
  while (*p) ++p;
  return (size_t)(p - s);
}

size_t strnlen(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

int strcmp(const char* a, const char* b) {
  const unsigned char* x = (const unsigned char*)a;
  const unsigned char* y = (const unsigned char*)b;
  while (*x && *x == *y) ++x, ++y;
  /* The loop stops at the first difference or at the end of a; a string that is a prefix of the
     other ranks lower, since its zero byte is the smaller one. */
  return (*x > *y) - (*x < *y);
}

int strncmp(const char* a, const char* b, size_t n) {
  const unsigned char* x = (const unsigned char*)a;
  const unsigned char* y = (const unsigned char*)b;
  for (; n; --n, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    /* Equal bytes that are both zero end the strings; going on would read past the terminators. */
    if (!*x) return 0;
  }
  return 0;
}

char* strstr(const char* text, const char* part) {
  const size_t length = strlen(part);
  for (;; ++text) {
    /* An empty part has length 0 and compares equal at once, so text itself is returned, even when
       text is empty too. */
    if (strncmp(text, part, length) == 0) return (char*)text;
    if (*text == '\0') return 0;
  }
}

char* strcpy(char* dst, const char* src) {
  char* d = dst;
  while ((*d++ = *src++)) {
  }
  return dst;
}

char* strncpy(char* dst, const char* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  /* With n = 4, "ab" becomes a, b, 0, 0. A source of n or more characters fills dst and leaves no
     terminator. */
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

char* strcat(char* dst, const char* src) {
  strcpy(dst + strlen(dst), src);
  return dst;
}

char* strchr(const char* s, int c) {
  for (;; ++s) {
    /* The match is tested before the end, so searching for 0 returns the terminator's address. */
    if (*s == (char)c) return (char*)s;
    if (!*s) return 0;
  }
}

char* strrchr(const char* s, int c) {
  const char* found = 0;
  for (;; ++s) {
    if (*s == (char)c) found = s;
    if (!*s) return (char*)found;
  }
}
