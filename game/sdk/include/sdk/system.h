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
/* Forbid (lock) and allow again (unlock) power-off and standby. */
int sceKernelPowerLock(int type);
int sceKernelPowerUnlock(int type);
/* The development switches' word. */
unsigned sceKernelGetGPI(void);
/* The frame buffer being shown: address, width in pixels and pixel format; `sync` picks
   the current or the next frame's. */
int sceDisplayGetFrameBuf(void** address, int* width, int* format, int sync);
/* Waits for the start of the next vertical blank; callbacks may run. */
int sceDisplayWaitVblankStartCB(void);
int sceDisplayWaitVblank(void);
/* Mode 0 at the screen's size; waits for the next vertical blank. */
int sceDisplaySetMode(int mode, int width, int height);
enum { DISPLAY_SET_NOW = 0, DISPLAY_SET_NEXT_FRAME = 1 };
/* Shows the frame buffer at `address` (null: nothing) from now or the next frame. */
int sceDisplaySetFrameBuf(void* address, int buffer_width, int format, int sync);
/* The line being shown. */
int sceDisplayGetCurrentHcount(void);
/* Vertical blanks a second (59.94). */
float sceDisplayGetFramePerSec(void);

/* Sub-interrupt handlers of the vertical blank (interrupt 30): the handler runs at the start
   of every blank while enabled, with its sub-interrupt number and argument. */
enum { INTR_VBLANK = 30 };
typedef int (*SceKernelSubIntrHandler)(int sub_interrupt, void* argument);
int sceKernelRegisterSubIntrHandler(int interrupt, int sub_interrupt, SceKernelSubIntrHandler handler,
                                    void* argument);
int sceKernelReleaseSubIntrHandler(int interrupt, int sub_interrupt);
int sceKernelEnableSubIntr(int interrupt, int sub_interrupt);
int sceKernelDisableSubIntr(int interrupt, int sub_interrupt);

/* Power state: 1 for yes. */
int scePowerIsPowerOnline(void);
int scePowerIsBatteryExist(void);
int scePowerIsLowBattery(void);
int scePowerGetBatteryLifePercent(void);
/* Clock frequencies in MHz. */
int scePowerGetPllClockFrequencyInt(void);
int scePowerGetCpuClockFrequencyInt(void);
int scePowerGetBusClockFrequencyInt(void);
/* Asks for the three clocks in MHz; negative when refused. */
int scePowerSetClockFrequency(int pll, int cpu, int bus);
/* Registers a callback (sceKernelCreateCallback) for power events in `slot`. */
int scePowerRegisterCallback(int slot, SceUID callback);
/* The exit callback runs when the user asks to leave the game. */
int sceKernelRegisterExitCallback(SceUID callback);
void sceKernelExitGame(void);
int sceUmdActivate(int mode, const char* drive);

SDK_EXTERN_C_END

#endif
