/* The platform's online service (sceNp, sceNpAuth, sceNpService), served by the host through
   import stubs. */
#ifndef SDK_NP_H
#define SDK_NP_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int sceNpInit(void);
int sceNpTerm(void);
/* The user's online id: 16 characters, a terminator and 3 spare bytes. */
int sceNpGetOnlineId(char* online_id);
int sceNpAuthInit(int pool_size, int stack_size, int priority);
int sceNpAuthTerm(void);
/* The ticket request's id, or an error; `parameters` is the 36-byte request block. */
int sceNpAuthCreateStartRequest(const void* parameters);
int sceNpAuthGetTicket(int request, void* buffer, unsigned int size);
int sceNpAuthAbortRequest(int request);
int sceNpServiceInit(int pool_size, int stack_size, int priority);
int sceNpServiceTerm(void);

SDK_EXTERN_C_END

#endif
