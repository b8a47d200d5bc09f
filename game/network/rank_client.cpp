/*
 * Holds the one ranking client record and manages what hangs from it: key schedules, temporary
 * password and current response. Its memory passes through the callbacks given to rkgInit, so that
 * call comes first and the same heap must still work when rkgTerm runs. The release functions null
 * their pointers and may therefore be called repeatedly.
 */
#include "network/rank_client.h"

#include "network/rank_cipher.h"
#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "network/rank_ssinfo.h"
#include "sdk/net.h"
#include "sdk/string.h"

RankClient GameRankClient;

namespace {

void free_schedules(RankClient& c) {
  // The schedules are wiped before their blocks go back to the heap, where the next owner could
  // read the old contents.
  if (c.body_key != nullptr) memset(c.body_key, 0, sizeof *c.body_key);
  if (c.token_key != nullptr) memset(c.token_key, 0, sizeof *c.token_key);
  rkgMemFree(c.body_key);
  rkgMemFree(c.token_key);
  c.body_key = nullptr;
  c.token_key = nullptr;
}

}  // namespace

extern "C" {

void* rkgMemAlloc(uint32_t size) { return GameRankClient.alloc != nullptr ? GameRankClient.alloc(size) : nullptr; }

// Null is accepted, so cleanup paths need not know which allocations succeeded.
void rkgMemFree(void* block) {
  if (block != nullptr && GameRankClient.free != nullptr) GameRankClient.free(block);
}

int32_t rkgInit(RankAllocCallback alloc, RankFreeCallback free, const uint8_t* body_key, uint32_t body_key_length,
                const uint8_t* token_key, uint32_t token_key_length) {
  RankClient& c = GameRankClient;
  // The callbacks are stored first because rkgMemAlloc below reads them from the record.
  c.alloc = alloc;
  c.free = free;
  RankResetSsInfo();
  // Old pointers are overwritten, not freed, so a running client must go through rkgTerm before it
  // is initialised again.
  c.result = nullptr;
  c.response = nullptr;
  c.tmp_password = nullptr;
  c.tmp_tick = 0;
  c.body_key = static_cast<BlowfishKey*>(rkgMemAlloc(sizeof(BlowfishKey)));
  c.token_key = static_cast<BlowfishKey*>(rkgMemAlloc(sizeof(BlowfishKey)));
  if (c.body_key == nullptr || c.token_key == nullptr) {
    RankLog("rkgMemAlloc() failed.\n");
    free_schedules(c);
    return kRankErrAlloc;
  }
  rkgBlowfishInit(body_key, body_key_length, c.body_key);
  rkgBlowfishInit(token_key, token_key_length, c.token_key);
  int32_t r = sceWlanGetEtherAddr(c.mac);
  if (r < 0) {
    RankLog("sceWlanGetEtherAddr() failed. 0x%x\n", static_cast<unsigned>(r));
  } else {
    r = sceOpenPSIDGetOpenPSID(c.psid);
    if (r < 0) RankLog("sceOpenPSIDGetOpenPSID() failed. 0x%x\n", static_cast<unsigned>(r));
  }
  // Both platform failures meet here, and the platform's own code is returned after the schedules
  // are released.
  if (r < 0) {
    free_schedules(c);
    return r;
  }
  return 0;
}

void rkgDropTmpPasswd(void) {
  RankClient& c = GameRankClient;
  rkgMemFree(c.tmp_password);
  c.tmp_password = nullptr;
  c.tmp_tick = 0;
}

void rkgFreeResponse(void) {
  RankClient& c = GameRankClient;
  rkgMemFree(c.result);
  rkgMemFree(c.response);
  c.result = nullptr;
  c.response = nullptr;
}

void rkgTerm(void) {
  RankClient& c = GameRankClient;
  rkgDropTmpPasswd();
  rkgFreeResponse();
  RankResetSsInfo();
  free_schedules(c);
  memset(c.psid, 0, sizeof c.psid);
}

}  // extern "C"
