// The online connection manager: one status machine, stepped once a frame, that starts the
// network libraries, runs the platform's connection, browser and sign-in dialogs, stays
// connected until asked to disconnect and shows any failure in the message dialog. It ends
// in QWINET_STATUS_FINISHED with a result word written through the parameters' pointer.
#pragma once

#include <stdint.h>

#include "network/qwinet_param.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int32_t QwInetSetDefaultParam(QwInetParam* param);
int32_t QwInetStart(const QwInetParam* param);
// One step; `steps` is handed to the platform dialogs' updates.
void QwInetUpdate(int32_t steps);
int32_t QwInetGetStatus(void);
int32_t QwInetDisconnect(void);
int32_t QwInetTerm(void);

// The network libraries and the access point: started in order (a failure undoes what was
// done), ended in reverse order; the access point handler keeps bit 0 (an address is held)
// and bit 1 (a requested disconnection was reported) and the error of a lost address.
int32_t QwInetNetInit(const QwInetParam* param);
void QwInetNetTerm(void);
int32_t QwInetApctlDisconnect(void);
int32_t QwInetIsConnected(void);
int32_t QwInetIsDisconnected(void);
int32_t QwInetTakeApctlError(void);
void QwInetApctlHandler(int old_state, int new_state, int event, int error, void* argument);

SDK_EXTERN_C_END
