/* File calls of the system (IoFileMgrForUser), served by the host through import stubs. */
#ifndef SDK_IO_H
#define SDK_IO_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { SCE_O_RDONLY = 1 };
enum { SCE_SEEK_SET = 0, SCE_SEEK_CUR = 1, SCE_SEEK_END = 2 };

/* The status record of sceIoGetstat: mode, attributes, 64-bit size, three dates of 16
   bytes and six private words. */
typedef struct SceIoStat {
  int mode;
  unsigned int attributes;
  long long size;
  unsigned short dates[3][8];
  unsigned int private_words[6];
} SceIoStat;

/* A descriptor, or a negative error code. */
SceUID sceIoOpen(const char* path, int flags, int mode);
int sceIoRead(SceUID file, void* buffer, SceSize size);
long long sceIoLseek(SceUID file, long long offset, int whence);
int sceIoClose(SceUID file);
int sceIoGetstat(const char* path, SceIoStat* status);
/* Starts a read; its result comes through the wait and poll calls. */
int sceIoReadAsync(SceUID file, void* buffer, SceSize size);
/* Waits for the last asynchronous call's end (callbacks may run); its result in *result. */
int sceIoWaitAsyncCB(SceUID file, long long* result);
int sceIoWaitAsync(SceUID file, long long* result);
/* 0 with the result when the call has ended, 1 while it runs. */
int sceIoPollAsync(SceUID file, long long* result);
/* Opens a file; the descriptor now, the open's own result through the wait and poll calls. */
SceUID sceIoOpenAsync(const char* path, int flags, int mode);
/* A folder's descriptor, or a negative error code (0x80020321: no such folder). */
SceUID sceIoDopen(const char* path);
/* A device's control `command` with its input and output blocks; 0 or an error code. */
int sceIoDevctl(const char* device, unsigned command, void* input, int input_bytes, void* output,
                int output_bytes);
int sceIoDclose(SceUID folder);

SDK_EXTERN_C_END

#endif
