/* Stand-ins for the network's calls in the Linux builds of the test programs, which link the
   ranking connection through the save dialogs' frame step but never start it: every network,
   HTTP, SSL and sign-in call, the network dialogs, the browser's memory pool and the
   console's identity refuse (weak, so that a program's own take their place). */
#include "sdk/http.h"
#include "sdk/net.h"
#include "sdk/net_adhoc.h"
#include "sdk/net_adhoc_matching.h"
#include "sdk/np.h"
#include "sdk/thread.h"
#include "sdk/utility.h"

/* Defines platform calls as weak functions whose whole body returns -1, each stamped out by one
   macro from a name and a parameter list. No definition reads its arguments, writes through a
   pointer or keeps state, so the calls may come in any order and a repeated call gives the same
   answer. A caller learns of the failure through the return value alone: buffers, lengths and
   handles passed by address keep what they held before. The linker chooses symbol by symbol
   between these definitions and a program's own, so a program can replace one call and leave its
   neighbours refusing. */
enum { kRefused = -1 };

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
/* Expands to a complete function definition, so a use takes no semicolon: REFUSE_WITH(sceNetTerm,
   void) becomes a weak int sceNetTerm(void) that returns -1. The variadic part carries the commas
   between parameters through unchanged, and a call without parameters must pass void. The
   parameters are named but not used, and the macro cannot cast each one to void, which is why the
   unused-parameter warning is off between the push and the pop. A strong definition in another
   linked object replaces the weak one without a duplicate-symbol error; a definition waiting in a
   static archive does not, since the weak one already satisfies the reference. */
#define REFUSE_WITH(name, ...) __attribute__((weak)) int name(__VA_ARGS__) { return kRefused; }
/* Each entry has to agree with the declaration in its SDK header, because C rejects a definition
   whose type conflicts with an earlier prototype; the macro therefore suits calls that return int
   or a type compatible with it. Shutdown, delete and status calls give -1 just as the start calls
   do, so a caller that polls a dialog's status sees the same negative value on every poll and must
   not wait for it to change. As -1 is nonzero, a plain truth test on calls such as
   sceWlanGetSwitchState reads it as true; compare with zero by sign instead. */
REFUSE_WITH(sceNetInit, int pool_size, int callout_priority, int callout_stack, int interrupt_priority,
            int interrupt_stack)
REFUSE_WITH(sceNetTerm, void)
REFUSE_WITH(sceNetInetInit, void)
REFUSE_WITH(sceNetInetTerm, void)
REFUSE_WITH(sceNetResolverInit, void)
REFUSE_WITH(sceNetResolverTerm, void)
REFUSE_WITH(sceNetApctlInit, int stack_size, int priority)
REFUSE_WITH(sceNetApctlTerm, void)
REFUSE_WITH(sceNetApctlAddHandler, SceNetApctlHandler handler, void* argument)
REFUSE_WITH(sceNetApctlDelHandler, int id)
REFUSE_WITH(sceNetApctlDisconnect, void)
REFUSE_WITH(sceNetGetLocalEtherAddr, uint8_t* mac)
REFUSE_WITH(sceNetEtherNtostr, const uint8_t* mac, char* text)
REFUSE_WITH(sceNetAdhocInit, void)
REFUSE_WITH(sceNetAdhocTerm, void)
REFUSE_WITH(sceNetAdhocPtpListen, const uint8_t* own_mac, uint16_t port, uint32_t buffer_size,
            uint32_t retry_interval, int32_t retry_count, int32_t backlog, int32_t flag)
REFUSE_WITH(sceNetAdhocPtpOpen, const uint8_t* own_mac, uint16_t own_port, const uint8_t* peer_mac,
            uint16_t peer_port, uint32_t buffer_size, uint32_t retry_interval, int32_t retry_count, int32_t flag)
REFUSE_WITH(sceNetAdhocPtpConnect, int32_t socket, uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocPtpAccept, int32_t socket, uint8_t* peer_mac, uint16_t* peer_port, uint32_t timeout,
            int32_t flag)
REFUSE_WITH(sceNetAdhocPtpSend, int32_t socket, const void* data, int32_t* length, uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocPtpRecv, int32_t socket, void* data, int32_t* length, uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocPtpClose, int32_t socket, int32_t flag)
REFUSE_WITH(sceNetAdhocGetPtpStat, int32_t* size, void* list)
REFUSE_WITH(sceNetAdhocPdpCreate, const uint8_t* own_mac, uint16_t port, uint32_t buffer_size, int32_t flag)
REFUSE_WITH(sceNetAdhocPdpSend, int32_t socket, const uint8_t* peer_mac, uint16_t port, const void* data,
            int32_t length, uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocPdpRecv, int32_t socket, uint8_t* peer_mac, uint16_t* port, void* data, int32_t* length,
            uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocPdpDelete, int32_t socket, int32_t flag)
REFUSE_WITH(sceNetAdhocPollSocket, void* set, int32_t count, uint32_t timeout, int32_t flag)
REFUSE_WITH(sceNetAdhocGetSocketAlert, int32_t socket, int32_t* flags)
REFUSE_WITH(sceNetAdhocSetSocketAlert, int32_t socket, int32_t flags)
REFUSE_WITH(sceNetAdhocctlInit, int32_t stack_size, int32_t priority, const void* product)
REFUSE_WITH(sceNetAdhocctlTerm, void)
REFUSE_WITH(sceNetAdhocctlConnect, const uint8_t* group_name)
REFUSE_WITH(sceNetAdhocctlDisconnect, void)
REFUSE_WITH(sceNetAdhocctlGetState, int32_t* state)
REFUSE_WITH(sceNetAdhocctlGetPeerList, int32_t* size, void* list)
REFUSE_WITH(sceNetAdhocctlAddHandler, SceNetAdhocctlHandler handler, void* argument)
REFUSE_WITH(sceNetAdhocctlDelHandler, int32_t id)
REFUSE_WITH(sceNetAdhocMatchingInit, int32_t pool_size)
REFUSE_WITH(sceNetAdhocMatchingTerm, void)
REFUSE_WITH(sceNetAdhocMatchingCreate, int32_t mode, int32_t max_members, uint16_t port, int32_t receive_buffer,
            uint32_t hello_interval, uint32_t keepalive_interval, int32_t count, uint32_t retry_interval,
            SceNetAdhocMatchingHandler handler)
REFUSE_WITH(sceNetAdhocMatchingStart, int32_t id, int32_t event_priority, int32_t event_stack,
            int32_t input_priority, int32_t input_stack, int32_t hello_length, const void* hello)
REFUSE_WITH(sceNetAdhocMatchingStop, int32_t id)
REFUSE_WITH(sceNetAdhocMatchingDelete, int32_t id)
REFUSE_WITH(sceNetAdhocMatchingSetHelloOpt, int32_t id, int32_t length, const void* hello)
REFUSE_WITH(sceNetAdhocMatchingSelectTarget, int32_t id, const uint8_t* mac, int32_t length, const void* option)
REFUSE_WITH(sceNetAdhocMatchingCancelTargetWithOpt, int32_t id, const uint8_t* mac, int32_t length,
            const void* option)
REFUSE_WITH(sceNetAdhocMatchingSendData, int32_t id, const uint8_t* mac, int32_t length, const void* data)
REFUSE_WITH(sceWlanGetSwitchState, void)
REFUSE_WITH(sceWlanGetEtherAddr, uint8_t* mac)
REFUSE_WITH(sceOpenPSIDGetOpenPSID, uint8_t* id)
REFUSE_WITH(sceSslInit, int pool_size)
REFUSE_WITH(sceSslEnd, void)
REFUSE_WITH(sceHttpInit, unsigned int pool_size)
REFUSE_WITH(sceHttpEnd, void)
REFUSE_WITH(sceHttpsInit, int root_count, const void* const* roots, const void* client_certificate,
            const void* client_key)
REFUSE_WITH(sceHttpsEnd, void)
REFUSE_WITH(sceHttpsEnableOption, unsigned int options)
REFUSE_WITH(sceHttpsLoadDefaultCert, int a, int b)
REFUSE_WITH(sceHttpLoadSystemCookie, void)
REFUSE_WITH(sceHttpSaveSystemCookie, void)
REFUSE_WITH(sceHttpCreateTemplate, const char* user_agent, int version, int proxy)
REFUSE_WITH(sceHttpDeleteTemplate, int id)
REFUSE_WITH(sceHttpSetResolveTimeOut, int id, unsigned int microseconds)
REFUSE_WITH(sceHttpSetResolveRetry, int id, int count)
REFUSE_WITH(sceHttpSetConnectTimeOut, int id, unsigned int microseconds)
REFUSE_WITH(sceHttpSetSendTimeOut, int id, unsigned int microseconds)
REFUSE_WITH(sceHttpSetRecvTimeOut, int id, unsigned int microseconds)
REFUSE_WITH(sceHttpEnableRedirect, int id)
REFUSE_WITH(sceHttpDisableAuth, int id)
REFUSE_WITH(sceHttpCreateConnectionWithURL, int template_id, const char* url, int keep_alive)
REFUSE_WITH(sceHttpDeleteConnection, int id)
REFUSE_WITH(sceHttpCreateRequestWithURL, int connection, int method, const char* url, uint64_t content_length)
REFUSE_WITH(sceHttpDeleteRequest, int id)
REFUSE_WITH(sceHttpAddExtraHeader, int id, const char* name, const char* value, int mode)
REFUSE_WITH(sceHttpSendRequest, int id, const void* data, unsigned int length)
REFUSE_WITH(sceHttpAbortRequest, int id)
REFUSE_WITH(sceHttpGetStatusCode, int id, int* status)
REFUSE_WITH(sceHttpGetContentLength, int id, uint64_t* length)
REFUSE_WITH(sceHttpReadData, int id, void* buffer, unsigned int length)
REFUSE_WITH(sceHttpGetNetworkErrno, int id, int* error)
REFUSE_WITH(sceHttpsGetSslError, int id, int* error, unsigned int* detail)
REFUSE_WITH(sceHttpGetAllHeader, int id, char** header, unsigned int* length)
REFUSE_WITH(sceParseHttpResponseHeader, const char* header, unsigned int header_length, const char* field,
            const char** value, unsigned int* value_length)
REFUSE_WITH(sceNpInit, void)
REFUSE_WITH(sceNpTerm, void)
REFUSE_WITH(sceNpGetOnlineId, char* online_id)
REFUSE_WITH(sceNpAuthInit, int pool_size, int stack_size, int priority)
REFUSE_WITH(sceNpAuthTerm, void)
REFUSE_WITH(sceNpAuthCreateStartRequest, const void* parameters)
REFUSE_WITH(sceNpAuthGetTicket, int request, void* buffer, unsigned int size)
REFUSE_WITH(sceNpAuthAbortRequest, int request)
REFUSE_WITH(sceNpServiceInit, int pool_size, int stack_size, int priority)
REFUSE_WITH(sceNpServiceTerm, void)
REFUSE_WITH(sceUtilityNetconfInitStart, void* request)
REFUSE_WITH(sceUtilityNetconfGetStatus, void)
REFUSE_WITH(sceUtilityNetconfUpdate, int speed)
REFUSE_WITH(sceUtilityNetconfShutdownStart, void)
REFUSE_WITH(sceUtilityNpSigninInitStart, void* request)
REFUSE_WITH(sceUtilityNpSigninGetStatus, void)
REFUSE_WITH(sceUtilityNpSigninUpdate, int speed)
REFUSE_WITH(sceUtilityNpSigninShutdownStart, void)
REFUSE_WITH(sceUtilityHtmlViewerInitStart, void* request)
REFUSE_WITH(sceUtilityHtmlViewerGetStatus, void)
REFUSE_WITH(sceUtilityHtmlViewerUpdate, int speed)
REFUSE_WITH(sceUtilityHtmlViewerShutdownStart, void)
REFUSE_WITH(sceUtilityGetSystemParamInt, int id, int* value)
REFUSE_WITH(sceUtilityGetSystemParamString, int id, char* text, int size)
REFUSE_WITH(sceKernelCreateVpl, const char* name, int partition, SceUInt attributes, SceSize size, void* options)
REFUSE_WITH(sceKernelAllocateVpl, SceUID pool, SceSize size, void** block, SceUInt* timeout)
REFUSE_WITH(sceKernelFreeVpl, SceUID pool, void* block)
REFUSE_WITH(sceKernelDeleteVpl, SceUID pool)
#pragma GCC diagnostic pop
