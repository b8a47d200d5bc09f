/*
 * Starts and ends the game side's ranking session and lends the client its heap. RankInit must run
 * before RankClientInit, because the client allocates through RankAlloc, which locks the mutex
 * RankInit creates. Status 0 means an operation is running, and RankTerm waits until it changes.
 * The heap mutex has to outlive everything that is freed through it.
 */
#include "network/rank_lifecycle.h"

#include "core/base/heap.h"
#include "network/qwinet_http.h"
#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "network/rank_response.h"
#include "network/rank_session.h"
#include "network/rank_settings.h"
#include "sdk/np.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kSessionHead = 64;  // the bytes RankInit clears
constexpr int32_t kStarted = 1;        // the user-data word of a started session
constexpr uint32_t kMutexAttributes = 0x100;
constexpr uint32_t kWaitStep = 10000;  // microseconds

SceLwMutexWorkarea* heap_mutex() { return reinterpret_cast<SceLwMutexWorkarea*>(GameRankSession.heap_mutex); }

}  // namespace

extern "C" {

void RankInit(void) {
  RankSession& s = GameRankSession;
  // Only the first 64 bytes are cleared here; the value and date texts are cleared separately
  // below.
  memset(&s, 0, kSessionHead);
  // A non-zero status keeps RankTerm from waiting when no operation was ever begun.
  s.status = 1;
  s.user_data = kStarted;
  // Request 0 would count as valid in RankTerm's test, so "no request" is -1.
  s.ticket_request = -1;
  s.ticket = nullptr;
  s.last_kind = 0;
  sceKernelCreateLwMutex(heap_mutex(), "mutexMallocCount", kMutexAttributes, 0, nullptr);
  memset(s.value_texts, 0, sizeof s.value_texts);
  memset(s.date_text, 0, sizeof s.date_text);
}

int32_t RankClientInit(void) {
  const RankSettings& k = GameRankSettings;
  if (k.body_key == nullptr || k.token_key == nullptr || k.body_key_length == 0 || k.token_key_length == 0) {
    return kRankErrNoUrl;
  }
  return rkgInit(RankAlloc, RankFree, k.body_key, k.body_key_length, k.token_key, k.token_key_length);
}

void RankTerm(void) {
  RankSession& s = GameRankSession;
  // The started word makes a second call harmless; RankNetPoll can call this on every connected
  // poll after a stop request. The wait that follows pauses 10 milliseconds at a time and lets the
  // thread's callbacks run.
  if (s.user_data != kStarted) return;
  while (s.status == 0) sceKernelDelayThreadCB(kWaitStep);
  if (s.ticket_request >= 0) sceNpAuthAbortRequest(s.ticket_request);
  s.ticket_request = -1;
  QwInetHttpAbortAll();
  // The client is ended only after the HTTP requests are aborted, and before the mutex is deleted,
  // because its frees come back through RankFree.
  rkgTerm();
  RankFree(s.ticket);
  s.ticket = nullptr;
  s.ticket_size = 0;
  // The session merely drops its pointer; the client has released its own record in rkgTerm.
  s.result = nullptr;
  sceKernelDeleteLwMutex(heap_mutex());
  s.user_data = 0;
}

void* RankAlloc(uint32_t size) {
  sceKernelLockLwMutex(heap_mutex(), 1, nullptr);
  void* block = HeapAlloc(&MainHeap, size);
  sceKernelUnlockLwMutex(heap_mutex(), 1);
  return block;
}

void RankFree(void* block) {
  // Null returns before the lock, so it needs no existing mutex.
  if (block == nullptr) return;
  sceKernelLockLwMutex(heap_mutex(), 1, nullptr);
  HeapFree(&MainHeap, block);
  sceKernelUnlockLwMutex(heap_mutex(), 1);
}

int32_t RankGetStatus(void) { return GameRankSession.status; }
void RankSetStatus(int32_t status) { GameRankSession.status = status; }
void RankClearStatus(void) { GameRankSession.status = 0; }

void RankFreeResult(void) {
  rkgFreeResponse();
  GameRankSession.result = nullptr;
  RankFillResponse(nullptr);
}

}  // extern "C"
