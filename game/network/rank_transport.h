// The ranking client's side of the HTTP layer: the server information request, request
// bodies sent in their multipart envelope, and response bodies read, deciphered and checked.
#pragma once

#include <stdint.h>

#include "network/rank_ssinfo.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankSsInfoMaxBytes = 64 * 1024,    // the largest server information document taken
  kRankResponseMaxBytes = 1024 * 1024,  // the largest response body taken
  kRankEnvelopeBytes = 160,            // the multipart head (100) and tail (60)
};

// The operation's completion: its result, the detail code and the result record (or the
// server information), and the caller's user data.
typedef void (*RankCompletion)(int32_t result, int32_t detail, void* record, void* user);

struct RankSsInfoRequest {
  const char* url;
  RankCompletion completion;
  void* user;
};

// Starts the server information request. 0; -101; -102 when the request did not start.
int32_t rkgGetSsInfo(const RankSsInfoRequest* request, uint32_t* handle);
// The server information request's completion: the document read (at most 64 KiB), decoded
// from Base64 and read into GameSsInfo, then the caller's completion.
void SsInfoCB(uint32_t handle, int32_t result, int32_t status, int64_t length, void* user);

// The server information's text as the server sends it (Base64 over all but its last byte),
// decoded into a block of the client's heap and read into GameSsInfo. 0, -101 or -104.
int32_t RankDecodeSsInfo(const char* text, uint32_t length);
// A response body deciphered with the body key when asked, then checked. 0 or -104.
int32_t RankOpenResponse(uint8_t* body, uint32_t length, int32_t decrypt);

// The multipart head, the body and the tail. 0, or -103.
int32_t rkgSendBody(uint32_t handle, const uint8_t* body, uint32_t length);
// Reads a response body of at most 1 MiB into the client's response, deciphered with the
// body key when asked, and checks its records. 0 with *detail 0; -101, -103 or -104 with the
// detail code; the body is freed on any failure.
int32_t DownloadResponse(uint32_t handle, int32_t result, int32_t status, int64_t length, int32_t decrypt,
                         int32_t* detail);

// The multipart envelope's extra header.
extern const char kRankContentType[];

SDK_EXTERN_C_END
