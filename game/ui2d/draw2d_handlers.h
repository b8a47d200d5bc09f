// The handlers that the flush passes run for each queued command, by its kind byte.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct Draw2dCommand;

void Draw2dDoSprite(const Draw2dCommand* command);
void Draw2dDoPolyTex(const Draw2dCommand* command);
void Draw2dDoPoly(const Draw2dCommand* command);
void Draw2dDoQuad3d(const Draw2dCommand* command);
void Draw2dDoText(const Draw2dCommand* command);
void Draw2dDoTextScaled(const Draw2dCommand* command);
void Draw2dDoCapture(const Draw2dCommand* command);
void Draw2dDoTextBox(const Draw2dCommand* command);

SDK_EXTERN_C_END
