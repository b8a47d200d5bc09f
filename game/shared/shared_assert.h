/* Records that the host and the game module both compile: a compile-time check that reads
   the same in C and C++. */
#ifndef SHARED_SHARED_ASSERT_H
#define SHARED_SHARED_ASSERT_H

#ifdef __cplusplus
#define SHARED_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define SHARED_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#endif
