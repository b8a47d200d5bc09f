// The save record's small progress fields: two 16-bit flag words, three 56-bit flag sets and
// one signed 16-bit value. What each bit means belongs to the callers.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Word 1: 0 assign (gives the mask), 1 or, 2 and, 3 and-not (these three give the new word
// sign-extended), 4 test (1 when a mask bit is set); another operation gives 0.
int32_t SaveFlagWord1Op(uint32_t mask, int32_t operation);
// Word 2: 0 assign (gives the mask), 1 or, 2 and-not (the new word), 3 the word's mask bits;
// all zero-extended; another operation gives 0.
uint32_t SaveFlagWord2Op(int32_t operation, uint32_t mask);
int32_t SaveFlagWord1Test(uint32_t mask);
int32_t SaveFlagWord1Clear(uint32_t mask);
int32_t SaveFlagWord1And(uint32_t mask);
int32_t SaveFlagWord1Set(uint32_t mask);
int32_t SaveFlagWord1Assign(uint32_t mask);
uint32_t SaveFlagWord2Test(uint32_t mask);
uint32_t SaveFlagWord2Clear(uint32_t mask);
uint32_t SaveFlagWord2Set(uint32_t mask);

int32_t SaveGetValue16(void);
void SaveSetValue16(int32_t value);

// Bits 0-55; a test outside gives 0, a change does nothing.
int32_t SaveTestFlag56a(int32_t bit);
void SaveClearFlag56a(int32_t bit);
void SaveSetFlag56a(int32_t bit);
int32_t SaveTestFlag56b(int32_t bit);
void SaveClearFlag56b(int32_t bit);
void SaveSetFlag56b(int32_t bit);
int32_t SaveTestFlag56c(int32_t bit);
void SaveClearFlag56c(int32_t bit);
void SaveSetFlag56c(int32_t bit);

SDK_EXTERN_C_END
