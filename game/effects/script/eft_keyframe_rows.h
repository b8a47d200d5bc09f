// Opcode 14's rows on each binding's animation player over its model's .bam animation.
#pragma once

#include "effects/script/eft_ops.h"

uint32_t* EftKeyframeSetFrame(const EftOp& op);
uint32_t* EftKeyframeSetUp(const EftOp& op);
uint32_t* EftKeyframeSetUpAndBind(const EftOp& op);
uint32_t* EftKeyframeStep(const EftOp& op);
uint32_t* EftKeyframeApplyNamed(const EftOp& op);
