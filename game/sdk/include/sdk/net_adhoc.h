/* The ad hoc network library's socket calls (sceNetAdhoc) and the local MAC reads of sceNet,
   served by the host through import stubs. MACs are 6 bytes; every call answers at once when
   `flag` asks for no waiting (non-zero), a call that would wait returning 0x80410709. */
#ifndef SDK_NET_ADHOC_H
#define SDK_NET_ADHOC_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int sceNetGetLocalEtherAddr(uint8_t* mac);
/* The MAC as "xx:xx:xx:xx:xx:xx" (18 bytes with the terminator). */
int sceNetEtherNtostr(const uint8_t* mac, char* text);

int sceNetAdhocInit(void);
int sceNetAdhocTerm(void);

/* Stream sockets: a socket id, or a negative error code. */
int sceNetAdhocPtpListen(const uint8_t* own_mac, uint16_t port, uint32_t buffer_size, uint32_t retry_interval,
                         int32_t retry_count, int32_t backlog, int32_t flag);
int sceNetAdhocPtpOpen(const uint8_t* own_mac, uint16_t own_port, const uint8_t* peer_mac, uint16_t peer_port,
                       uint32_t buffer_size, uint32_t retry_interval, int32_t retry_count, int32_t flag);
int sceNetAdhocPtpConnect(int32_t socket, uint32_t timeout, int32_t flag);
int sceNetAdhocPtpAccept(int32_t socket, uint8_t* peer_mac, uint16_t* peer_port, uint32_t timeout, int32_t flag);
/* `length` in: bytes offered or room; out: bytes taken or read. */
int sceNetAdhocPtpSend(int32_t socket, const void* data, int32_t* length, uint32_t timeout, int32_t flag);
int sceNetAdhocPtpRecv(int32_t socket, void* data, int32_t* length, uint32_t timeout, int32_t flag);
int sceNetAdhocPtpClose(int32_t socket, int32_t flag);
/* With `list` null, the list's size in bytes goes into `size`. */
int sceNetAdhocGetPtpStat(int32_t* size, void* list);

/* Datagram sockets: a socket id, or a negative error code. A receive writes the sender's MAC
   and port; `length` in: room, out: bytes read. */
int sceNetAdhocPdpCreate(const uint8_t* own_mac, uint16_t port, uint32_t buffer_size, int32_t flag);
int sceNetAdhocPdpSend(int32_t socket, const uint8_t* peer_mac, uint16_t port, const void* data, int32_t length,
                       uint32_t timeout, int32_t flag);
int sceNetAdhocPdpRecv(int32_t socket, uint8_t* peer_mac, uint16_t* port, void* data, int32_t* length,
                       uint32_t timeout, int32_t flag);
int sceNetAdhocPdpDelete(int32_t socket, int32_t flag);

/* The poll set is an array of AdhocPollEntry (shared/adhoc_records.h). */
int sceNetAdhocPollSocket(void* set, int32_t count, uint32_t timeout, int32_t flag);
int sceNetAdhocGetSocketAlert(int32_t socket, int32_t* flags);
int sceNetAdhocSetSocketAlert(int32_t socket, int32_t flags);

/* Ad hoc control: the product record is a u32 type and a 9-byte code; group names are 8
   bytes. The state is 0 disconnected, 1 connected. */
int sceNetAdhocctlInit(int32_t stack_size, int32_t priority, const void* product);
int sceNetAdhocctlTerm(void);
int sceNetAdhocctlConnect(const uint8_t* group_name);
int sceNetAdhocctlDisconnect(void);
int sceNetAdhocctlGetState(int32_t* state);
/* The control handler: (event, error, argument); events 0 error, 1 connected, 2
   disconnected, 3 scan done, 4 game mode. */
typedef void (*SceNetAdhocctlHandler)(int32_t event, int32_t error, void* argument);
/* The handler's id, or a negative error code. */
int sceNetAdhocctlAddHandler(SceNetAdhocctlHandler handler, void* argument);
int sceNetAdhocctlDelHandler(int32_t id);

SDK_EXTERN_C_END

#endif
