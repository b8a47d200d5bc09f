/* The C library's random numbers: state = state x 1103515245 + 12345, each draw
   (state >> 16) & 0x7FFF; the state starts at 1. */
#ifndef SDK_RAND_H
#define SDK_RAND_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { SDK_RAND_MAX = 0x7FFF };

int rand(void);
void srand(unsigned int seed);

SDK_EXTERN_C_END

#endif
