/* The infrastructure network's libraries (sceNet, sceNetInet, sceNetResolver, sceNetApctl),
   served by the host through import stubs. */
#ifndef SDK_NET_H
#define SDK_NET_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int sceNetInit(int pool_size, int callout_priority, int callout_stack, int interrupt_priority,
               int interrupt_stack);
int sceNetTerm(void);
int sceNetInetInit(void);
int sceNetInetTerm(void);
int sceNetResolverInit(void);
int sceNetResolverTerm(void);
int sceNetApctlInit(int stack_size, int priority);
int sceNetApctlTerm(void);

/* The access point's handler: its old and new state, the event, an error and the argument
   given when it was added. */
typedef void (*SceNetApctlHandler)(int old_state, int new_state, int event, int error, void* argument);
/* The handler's id, or a negative error code. */
int sceNetApctlAddHandler(SceNetApctlHandler handler, void* argument);
int sceNetApctlDelHandler(int id);
int sceNetApctlDisconnect(void);

/* The console's wireless MAC address (6 bytes) and its OpenPSID (16 bytes). */
int sceWlanGetEtherAddr(uint8_t* mac);
int sceOpenPSIDGetOpenPSID(uint8_t* id);
/* 1 when the wireless switch is on. */
int sceWlanGetSwitchState(void);

SDK_EXTERN_C_END

#endif
