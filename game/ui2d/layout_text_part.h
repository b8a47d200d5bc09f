// Text parts (kind word 0x4): the part's text queued as a text command at its matrix's
// translation, in its corner-0 colour, from the source its kind word names.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct SeqContext;

void LytTextPartDraw(LayoutPart* part, SeqContext* context);

SDK_EXTERN_C_END
