// The model library's three allocation slots: 0 records, morph, blend and extra arrays and
// motion copies; 1 part copies and compiled lists; 2 video-memory copies of parts.
#pragma once

#include <stdint.h>

enum GmoSlot { kGmoSlotRecords = 0, kGmoSlotLists = 1, kGmoSlotVideo = 2 };

void* gmo_alloc(GmoSlot slot, uint32_t size);
// A zero-filled block of slot 0.
void* gmo_alloc_zero(uint32_t size);
void gmo_free(GmoSlot slot, void* block);
