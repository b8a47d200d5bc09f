#include "network/rank_client.h"

RankClient GameRankClient;

extern "C" {

void* rkgMemAlloc(uint32_t size) { return GameRankClient.alloc != nullptr ? GameRankClient.alloc(size) : nullptr; }

void rkgMemFree(void* block) {
  if (block != nullptr && GameRankClient.free != nullptr) GameRankClient.free(block);
}

}  // extern "C"
