// The HTTP request layer over the platform's SSL and HTTP libraries: one request template
// with the client's timeouts and certificates, and up to 16 requests at once, each on a
// thread of its own, named by a handle (slot index low, the slot's sequence high).
#pragma once

#include <stdint.h>

#include "network/qwinet_param.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kQwHttpNotStarted = -1,
  kQwHttpStarted = -2,
  kQwHttpNullParam = -3,
  kQwHttpBadHandle = -4,
  kQwHttpNoSlot = -5,
  kQwHttpTooLarge = -6,
  kQwHttpAborted = -7,
  kQwHttpSlots = 16,
};

enum QwHttpMode {
  kQwHttpGet = 0,
  kQwHttpPost = 1,
  kQwHttpGetLength = 2,
  kQwHttpPostFed = 0x101,
};

// The request has ended: its result (0 as its mode expects, else negative), the HTTP status
// and the content length (or, for a GET into a buffer, the bytes read).
typedef void (*QwHttpCompletion)(uint32_t handle, int32_t result, int32_t status, int64_t length, void* user);
// Sends the next piece of a fed POST with QwInetHttpSendData; 0 goes on, anything else stops
// the request with that error.
typedef int32_t (*QwHttpBodyCallback)(uint32_t handle, int64_t remaining, void* user);

struct QwHttpHeader {
  const char* name;
  const char* value;
};
struct QwHttpHeaders {
  int32_t count;
  const QwHttpHeader* pairs;
};

struct QwInetHttpSlot {
  uint16_t index;
  uint16_t sequence;
  int32_t thread;  // non-zero while the slot is in use
  int32_t mode;
  void* data;
  int32_t length;
  int32_t connection;
  int32_t request;  // 0 after an abort deleted it
  int32_t aborted;
  int32_t send_error;
  QwHttpCompletion completion;
  void* user;
};

int32_t QwInetHttpSetDefaultParam(QwInetHttpParam* param);
int32_t QwInetHttpInit(const QwInetHttpParam* param);
int32_t QwInetHttpTerm(void);

int32_t QwInetHttpRequest(uint32_t* handle, const char* url, int32_t mode, QwHttpCompletion completion, void* data,
                          int32_t length, const QwHttpHeaders* headers, void* user);
int32_t QwInetHttpPostRequest2(uint32_t* handle, const char* url, QwHttpCompletion completion,
                               QwHttpBodyCallback body, int32_t length, const QwHttpHeaders* headers, void* user);
int32_t QwInetHttpPostRequest(uint32_t* handle, const char* url, QwHttpCompletion completion, const void* body,
                              int32_t length, const QwHttpHeaders* headers, void* user);
// A GET into `buffer` (size 0: nothing is read, the completion gets -6 and the length).
int32_t QwInetHttpHeadRequest(uint32_t* handle, const char* url, QwHttpCompletion completion, void* buffer,
                              int32_t size, const QwHttpHeaders* headers, void* user);
int32_t QwInetHttpGetLengthRequest(uint32_t* handle, const char* url, QwHttpCompletion completion,
                                   const QwHttpHeaders* headers, void* user);

int32_t QwInetHttpSendData(uint32_t handle, const void* data, int32_t length);
int32_t QwInetHttpRecvData(uint32_t handle, void* buffer, int32_t length);
int32_t QwInetHttpAbort(uint32_t handle);
void QwInetHttpAbortAll(void);
int32_t QwInetHttpCountActive(void);
int32_t QwInetHttpGetHeader(uint32_t handle, const char* field, const char** value, uint32_t* value_length);

SDK_EXTERN_C_END
