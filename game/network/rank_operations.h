// The ranking operations: each copies the caller's request, posts it as a record body on an
// HTTP request of its own and returns at once; the completion gets the result record read
// from the answer, on the request's thread.
#pragma once

#include <stdint.h>

#include "network/rank_transport.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kRankValues = 10 };

struct RankLoginRequest {
  const char* product;
  int32_t version;
  const char* online_id;
  const char* text_a;  // optional
  const char* text_b;  // optional
  const void* ticket;
  int32_t ticket_size;
  RankCompletion completion;
  void* user;
};

struct RankRegScoreRequest {
  const char* product;
  int32_t version;
  const char* online_id;
  const char* board;
  const char* entry;
  const char* note;  // optional
  int64_t values[kRankValues];
  const char* value_texts[kRankValues];  // each optional
  RankCompletion completion;
  void* user;
};

struct RankEulaRequest {
  const char* product;
  int32_t version;
  int32_t licence;
  RankCompletion completion;
  void* user;
};

// getinfo and getservertime.
struct RankIdRequest {
  const char* product;
  int32_t version;
  const char* online_id;
  RankCompletion completion;
  void* user;
};

struct RankListRequest {
  const char* product;
  int32_t version;
  const char* online_id;
  const char* board;  // getscorelist only
  int32_t first;
  int32_t count;
  RankCompletion completion;
  void* user;
};

// Each: 0; -105 without a URL for the operation (nothing sent); -101; the token's failure;
// -102 when the request did not start.
int32_t rkgLogin(const RankLoginRequest* request, uint32_t* handle);
int32_t rkgRegScore(const RankRegScoreRequest* request, uint32_t* handle);
int32_t rkgGetEula(const RankEulaRequest* request, uint32_t* handle);
int32_t rkgGetInfo(const RankIdRequest* request, uint32_t* handle);
int32_t rkgGetBoardList(const RankListRequest* request, uint32_t* handle);
int32_t rkgGetScoreList(const RankListRequest* request, uint32_t* handle);
int32_t rkgGetServerTime(const RankIdRequest* request, uint32_t* handle);

int32_t rkgGetServerStatus(void);
// The client's slot's message "lang<index + 1>".
const char* rkgGetMessage(int32_t index);

SDK_EXTERN_C_END
