/* System utilities (sceUtility): the savedata and message dialogs and the loading of utility
   modules, served by the host through import stubs. The request blocks are the game's own
   records; the calls take their addresses. */
#ifndef SDK_UTILITY_H
#define SDK_UTILITY_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* Dialog status: 0 none, 1 initialize, 2 running, 3 finished, 4 shutdown. */
int sceUtilitySavedataInitStart(void* request);
int sceUtilitySavedataGetStatus(void);
/* One step of the running dialog; `speed` is the frames since the last update. */
int sceUtilitySavedataUpdate(int speed);
int sceUtilitySavedataShutdownStart(void);

int sceUtilityMsgDialogInitStart(void* request);
int sceUtilityMsgDialogGetStatus(void);
int sceUtilityMsgDialogUpdate(int speed);
int sceUtilityMsgDialogShutdownStart(void);

/* The game-data install utility: copies the disc's data to the memory stick. */
int sceUtilityGamedataInstallInitStart(void* request);
int sceUtilityGamedataInstallGetStatus(void);
int sceUtilityGamedataInstallUpdate(int speed);
int sceUtilityGamedataInstallShutdownStart(void);

/* The network's dialogs: the connection dialog, the online service's sign-in and the
   browser; each is stepped like the message dialog. */
int sceUtilityNetconfInitStart(void* request);
int sceUtilityNetconfGetStatus(void);
int sceUtilityNetconfUpdate(int speed);
int sceUtilityNetconfShutdownStart(void);
int sceUtilityNpSigninInitStart(void* request);
int sceUtilityNpSigninGetStatus(void);
int sceUtilityNpSigninUpdate(int speed);
int sceUtilityNpSigninShutdownStart(void);
int sceUtilityHtmlViewerInitStart(void* request);
int sceUtilityHtmlViewerGetStatus(void);
int sceUtilityHtmlViewerUpdate(int speed);
int sceUtilityHtmlViewerShutdownStart(void);

/* A system parameter by id (8 the language, 9 the confirm button) into `value`. */
int sceUtilityGetSystemParamInt(int id, int* value);
/* Id 1: the owner's nickname, cut to `size` bytes and terminated. */
int sceUtilityGetSystemParamString(int id, char* text, int size);

/* Loads a utility module by id (0x3FF the media engine core, 0x302 ATRAC3plus, ...); 0 or
   a negative error code. */
int sceUtilityLoadModule(int module);

SDK_EXTERN_C_END

#endif
