/* Disc drive calls of the system (sceUmdUser), served by the host through import stubs. */
#ifndef SDK_UMD_H
#define SDK_UMD_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* Drive state bits. */
enum {
  SCE_UMD_NOT_PRESENT = 0x01,
  SCE_UMD_PRESENT = 0x02,
  SCE_UMD_CHANGED = 0x04,
  SCE_UMD_INITING = 0x08,
  SCE_UMD_READY = 0x20
};

/* 1 when a disc is in the drive. */
int sceUmdCheckMedium(void);
int sceUmdActivate(int mode, const char* device);
int sceUmdGetDriveStat(void);
/* Wait until the drive state has one of the bits; a timeout of 0 waits for ever. */
int sceUmdWaitDriveStat(int state);
int sceUmdWaitDriveStatCB(int state, SceUInt timeout);
int sceUmdCancelWaitDriveStat(void);
/* The callback runs with the drive state as its second argument when the state changes. */
int sceUmdRegisterUMDCallBack(SceUID callback);

SDK_EXTERN_C_END

#endif
