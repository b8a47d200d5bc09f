// The network, online and font modules that the boot reading thread loads.
#pragma once

#include "sdk/sync.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

extern SceUID FontModuleId;

void SysLoadNetModules(void);
void SysLoadAdhocModule(void);
// The module id once loaded and started, or the start call's negative result; a module that
// does not load in 3 tries stops the game.
SceUID SysLoadDiscModule(const char* path, SceKernelLMOption* option, int unused);
// A utility module that does not load stops the game.
void SysLoadUtilityModule(int module);

SDK_EXTERN_C_END
