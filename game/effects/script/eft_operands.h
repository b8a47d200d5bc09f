// The effect-script operands: a descriptor byte names a thread register, a fixed record, an
// immediate word, a displaced or indexed address, a shared vector or matrix, or an element of
// the instance's integer array; each resolves to an address. Labels.
// A failed operand (an invalid descriptor, a table or array index outside it) is a program
// fault that stops the instance; its address is then a scratch area.
#pragma once

#include <stdint.h>

#include "effects/script/eft_script.h"
#include "sdk/string.h"

SDK_EXTERN_C_BEGIN

// Operands A and B of the instruction at pc; returns the word after both.
uint32_t* EftFetch2(EftScript* instance, EftScriptThread* thread, uint32_t* pc, uint32_t** a, uint32_t** b);
// The operand whose descriptor is the top byte of `word`; returns the word after it.
uint32_t* EftFetch1(EftScript* instance, EftScriptThread* thread, uint32_t* word, uint32_t** a);
// The fixed record of descriptors 34-42, or 0 for those that name none.
uint32_t EftSpecialBase(uint32_t descriptor);
// The label word's target (its own address plus its byte offset).
// An offset that is not a multiple of 4 is a program fault.
uint32_t* EftLabel(EftScript* instance, uint32_t* word);

SDK_EXTERN_C_END

// Reading and writing through an operand's address.
static inline int32_t EftInt(const uint32_t* a) { return static_cast<int32_t>(*a); }
static inline void EftSetInt(uint32_t* a, int32_t value) { *a = static_cast<uint32_t>(value); }
static inline float EftFloat(const uint32_t* a) {
  float f;
  memcpy(&f, a, sizeof f);
  return f;
}
static inline void EftSetFloat(uint32_t* a, float value) { memcpy(a, &value, sizeof value); }
static inline uint32_t EftWordOf(const void* address) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}
static inline uint32_t* EftAddress(uint32_t word) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(word)); }
