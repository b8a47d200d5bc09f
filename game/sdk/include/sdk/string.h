/* Memory and string functions of the SDK layer (the names the compiler also calls). */
#ifndef SDK_STRING_H
#define SDK_STRING_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void* memcpy(void* dst, const void* src, size_t n);
void* memmove(void* dst, const void* src, size_t n);
void* memset(void* dst, int value, size_t n);
int memcmp(const void* a, const void* b, size_t n);
void* memchr(const void* s, int value, size_t n);
size_t strlen(const char* s);
size_t strnlen(const char* s, size_t max);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t n);
char* strcpy(char* dst, const char* src);
char* strncpy(char* dst, const char* src, size_t n);
char* strcat(char* dst, const char* src);
char* strchr(const char* s, int c);
char* strrchr(const char* s, int c);
char* strstr(const char* text, const char* part);

/* Copies `words` 32-bit words between word-aligned places (float arrays, matrices): the
   compiler moves whole words in line, where memcpy, which may assume no alignment, moves
   bytes one at a time. */
static inline void sdk_copy_words(void* dst, const void* src, size_t words) {
  __builtin_memcpy(__builtin_assume_aligned(dst, 4), __builtin_assume_aligned(src, 4), 4 * words);
}

SDK_EXTERN_C_END

#endif
