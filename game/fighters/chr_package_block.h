// The data block of a fighter's package (its script's resource): where the command list,
// byte code and button table may be read.
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"

struct SeqContext;

struct ChrPackageBlock {
  SeqContext* context;  // null: the fighter has no script
  uint32_t begin;
  uint64_t end;         // 2^32 when the resource gives no size
  // Whether `bytes` bytes at `address` lie inside the block.
  bool holds(uint32_t address, uint32_t bytes) const {
    return address >= begin && uint64_t{address} + bytes <= end;
  }
};

ChrPackageBlock ChrPackageBlockOf(const FighterObject* fighter);
