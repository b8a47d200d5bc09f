/* A broken invariant ends the module: a store to an address outside guest memory, which the
   host reports as a guest error and which stops the run. */
#ifndef SDK_FATAL_H
#define SDK_FATAL_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

__attribute__((noreturn)) void sdk_fatal(void);
/* Prints "[game] " and the formatted text as one line through sceKernelPrintf, then stops as
   sdk_fatal does. */
__attribute__((noreturn, format(printf, 1, 2))) void sdk_fatal_message(const char* format, ...);
/* The same line without the stop. */
__attribute__((format(printf, 1, 2))) void sdk_game_line(const char* format, ...);

SDK_EXTERN_C_END

#endif
