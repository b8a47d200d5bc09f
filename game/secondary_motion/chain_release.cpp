/*
 * Frees a chain's joint array and clears the pointer, so a repeated release frees nothing.
 */
#include "secondary_motion/chain_release.h"

#include "core/platform/platform.h"

int32_t ChainRelease(ChainOwner* owner, Chain* chain) {
  if (owner == nullptr || chain == nullptr) return 0;
  if (chain->joints != nullptr) SysVramFree(chain->joints);
  chain->joints = nullptr;
  return 1;
}
