// The ranking client's element reader: "<name>value</name>" without attributes or entities.
// A name may be a leading part of a table entry; elements inside an open one are part of its
// value, for the callback to read in turn.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The value of the table's entry `index`; a non-zero answer ends the reading with it.
typedef int32_t (*SimpleParserCallback)(int32_t index, const char* value, uint32_t length, void* context);

// Reads `length` bytes of `text` (which need not end in a zero); 0 when the text ends, or the
// callback's non-zero answer after "chk:SimpleParser : error %d \n". Nothing to do (0) without
// a text, a length, names, a count or a callback.
int32_t SimpleParser(const char* text, uint32_t length, const char* const* names, int32_t count,
                     SimpleParserCallback callback, void* context);

SDK_EXTERN_C_END
