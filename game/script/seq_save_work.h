// The save menu's work area and the word it copies, at their fixed addresses.
#pragma once

#include <stdint.h>

// The save menu's work area (40 bytes, its fields at fixed offsets).
struct SeqSaveWorkArea {
  uint32_t file;       // +0x00: a file loaded by sub 20 (main heap), 0 none
  uint8_t reserved_4[8];
  uint32_t size;       // +0x0C: set with the file
  uint8_t reserved_10[8];
  uint32_t cleared;    // +0x18
  int8_t bytes[3];     // +0x1C: three bytes the scripts keep
  uint8_t reserved_1f;
  uint32_t word;       // +0x20
  uint32_t saved_word; // +0x24
};
static_assert(sizeof(SeqSaveWorkArea) == 40);
static_assert(__builtin_offsetof(SeqSaveWorkArea, size) == 0x0C);
static_assert(__builtin_offsetof(SeqSaveWorkArea, cleared) == 0x18);
static_assert(__builtin_offsetof(SeqSaveWorkArea, word) == 0x20);

extern SeqSaveWorkArea SeqSaveWork;
extern uint32_t SeqSaveSource;
