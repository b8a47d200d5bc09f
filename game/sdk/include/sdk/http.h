/* The platform's SSL and HTTP libraries (sceSsl, sceHttp, sceParseHttp), served by the host
   through import stubs. Ids are positive; failures are negative error codes. */
#ifndef SDK_HTTP_H
#define SDK_HTTP_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

int sceSslInit(int pool_size);
int sceSslEnd(void);
int sceHttpInit(unsigned int pool_size);
int sceHttpEnd(void);
/* `roots` is a list of `root_count` pointers to {pointer, size} certificate descriptors. */
int sceHttpsInit(int root_count, const void* const* roots, const void* client_certificate,
                 const void* client_key);
int sceHttpsEnd(void);
int sceHttpsEnableOption(unsigned int options);
int sceHttpsLoadDefaultCert(int a, int b);
int sceHttpLoadSystemCookie(void);
int sceHttpSaveSystemCookie(void);

int sceHttpCreateTemplate(const char* user_agent, int version, int proxy);
int sceHttpDeleteTemplate(int id);
int sceHttpSetResolveTimeOut(int id, unsigned int microseconds);
int sceHttpSetResolveRetry(int id, int count);
int sceHttpSetConnectTimeOut(int id, unsigned int microseconds);
int sceHttpSetSendTimeOut(int id, unsigned int microseconds);
int sceHttpSetRecvTimeOut(int id, unsigned int microseconds);
int sceHttpEnableRedirect(int id);
int sceHttpDisableAuth(int id);

int sceHttpCreateConnectionWithURL(int template_id, const char* url, int keep_alive);
int sceHttpDeleteConnection(int id);
/* `method` 0 GET, 1 POST, 2 HEAD. */
int sceHttpCreateRequestWithURL(int connection, int method, const char* url, uint64_t content_length);
int sceHttpDeleteRequest(int id);
int sceHttpAddExtraHeader(int id, const char* name, const char* value, int mode);
int sceHttpSendRequest(int id, const void* data, unsigned int length);
int sceHttpAbortRequest(int id);
int sceHttpGetStatusCode(int id, int* status);
int sceHttpGetContentLength(int id, uint64_t* length);
/* The bytes read, 0 at the end of the body, or an error. */
int sceHttpReadData(int id, void* buffer, unsigned int length);
int sceHttpGetNetworkErrno(int id, int* error);
int sceHttpsGetSslError(int id, int* error, unsigned int* detail);
int sceHttpGetAllHeader(int id, char** header, unsigned int* length);
int sceParseHttpResponseHeader(const char* header, unsigned int header_length, const char* field,
                               const char** value, unsigned int* value_length);

SDK_EXTERN_C_END

#endif
