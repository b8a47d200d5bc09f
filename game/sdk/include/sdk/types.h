/* Basic types of the game module and its SDK layer (32-bit guest, little-endian). */
#ifndef SDK_TYPES_H
#define SDK_TYPES_H

#include <stddef.h>
#include <stdint.h>

typedef int SceUID;
typedef unsigned int SceSize;
typedef unsigned int SceUInt;

#ifdef __cplusplus
#define SDK_EXTERN_C_BEGIN extern "C" {
#define SDK_EXTERN_C_END }
#else
#define SDK_EXTERN_C_BEGIN
#define SDK_EXTERN_C_END
#endif

#endif
