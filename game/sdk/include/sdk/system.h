/* System settings, power and display calls (sceImpose, sceSuspendForUser, sceDisplay),
   served by the host through import stubs. */
#ifndef SDK_SYSTEM_H
#define SDK_SYSTEM_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* The system language and the confirm-button setting; negative on failure. */
int sceImposeGetLanguageMode(int* language, int* button);
int sceImposeSetLanguageMode(int language, int button);
/* Tells the system the user is active, so that it does not dim or suspend. */
int sceKernelPowerTick(int kind);
/* The frame buffer being shown: address, width in pixels and pixel format; `sync` picks
   the current or the next frame's. */
int sceDisplayGetFrameBuf(void** address, int* width, int* format, int sync);
/* Waits for the start of the next vertical blank; callbacks may run. */
int sceDisplayWaitVblankStartCB(void);

/* Power state: 1 for yes. */
int scePowerIsPowerOnline(void);
int scePowerIsBatteryExist(void);
int scePowerIsLowBattery(void);
int scePowerGetBatteryLifePercent(void);
/* Registers a callback (sceKernelCreateCallback) for power events in `slot`. */
int scePowerRegisterCallback(int slot, SceUID callback);
/* The exit callback runs when the user asks to leave the game. */
int sceKernelRegisterExitCallback(SceUID callback);
void sceKernelExitGame(void);
int sceUmdActivate(int mode, const char* drive);

SDK_EXTERN_C_END

#endif
