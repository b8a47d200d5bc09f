// Measures of the server's UTF-8 texts as the script lays them out.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The text's characters (a lead byte 0xE0-0xEF takes 3 bytes, 0xC0-0xDF 2, any other 1) or,
// with `lines` non-zero, its lines: 1 + its line ends ("\r\n" and "\n" each once). A
// terminator inside a sequence ends the text there (the cut character counts). 0 for null.
int32_t RankTextMeasure(const char* text, int32_t lines);

SDK_EXTERN_C_END
