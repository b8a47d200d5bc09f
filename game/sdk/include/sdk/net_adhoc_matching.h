/* The ad hoc matching library (sceNetAdhocMatching) and the group's peer list, served by the
   host through import stubs. Matching finds consoles by their hellos and pairs them through
   requests and answers; every event reaches the context's callback with the peer's MAC and
   the option it came with. */
#ifndef SDK_NET_ADHOC_MATCHING_H
#define SDK_NET_ADHOC_MATCHING_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* (context, event, peer MAC, option length, option): the option is 0 when its length is. */
typedef void (*SceNetAdhocMatchingHandler)(int32_t id, int32_t event, const uint8_t* mac, int32_t length,
                                           const void* option);

int sceNetAdhocMatchingInit(int32_t pool_size);
int sceNetAdhocMatchingTerm(void);
/* Mode 1 host, 2 client, 3 pair; intervals in µs. A context id, or a negative error code. */
int sceNetAdhocMatchingCreate(int32_t mode, int32_t max_members, uint16_t port, int32_t receive_buffer,
                              uint32_t hello_interval, uint32_t keepalive_interval, int32_t count,
                              uint32_t retry_interval, SceNetAdhocMatchingHandler handler);
int sceNetAdhocMatchingStart(int32_t id, int32_t event_priority, int32_t event_stack, int32_t input_priority,
                             int32_t input_stack, int32_t hello_length, const void* hello);
int sceNetAdhocMatchingStop(int32_t id);
int sceNetAdhocMatchingDelete(int32_t id);
int sceNetAdhocMatchingSetHelloOpt(int32_t id, int32_t length, const void* hello);
int sceNetAdhocMatchingSelectTarget(int32_t id, const uint8_t* mac, int32_t length, const void* option);
int sceNetAdhocMatchingCancelTargetWithOpt(int32_t id, const uint8_t* mac, int32_t length, const void* option);
int sceNetAdhocMatchingSendData(int32_t id, const uint8_t* mac, int32_t length, const void* data);

/* The group's stations as a list of AdhocPeerEntry (shared/adhoc_records.h); with `list`
   null only the list's size in bytes goes into `size`. */
int sceNetAdhocctlGetPeerList(int32_t* size, void* list);

SDK_EXTERN_C_END

#endif
