// The data block of a fighter's character package as its script context sees it: from the
// context's data base to the end of the package's resource. Code that follows offsets or
// pointers from package data (command lists and byte code, the button table, the action
// table and programs) reads only inside it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
struct SeqContext;

struct PackageBlock {
  SeqContext* context;  // null without a script task
  uint32_t base;        // the data block's start, the address offsets count from
  uint32_t end;         // one past its last byte; equal to base when nothing is known
  uint32_t flags;       // the script header's flag word
};

// The fighter's script context, null without a script task.
SeqContext* ChrScriptContext(const FighterObject* fighter);
// The block of the fighter's package; empty without a context, a resource or its size, or
// when the data base lies outside the resource.
PackageBlock ChrPackageBlock(const FighterObject* fighter);

static inline int PackageBlockHolds(const PackageBlock* block, uint32_t address, uint32_t bytes) {
  return address >= block->base && address <= block->end && block->end - address >= bytes;
}

SDK_EXTERN_C_END
