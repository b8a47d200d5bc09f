// Group 80's rows that animate models (material layers, nodes, the stage's own models), kept
// apart from the stage's loading, tests and requests; the group's table holds both.
#pragma once

#include "script/seq_commands.h"

uint32_t* SeqStageLayerScroll(const SeqCmd& cmd);
uint32_t* SeqStageMaterialPulse(const SeqCmd& cmd);
uint32_t* SeqStageLayerRotate(const SeqCmd& cmd);
uint32_t* SeqStageLayerSheet(const SeqCmd& cmd);
uint32_t* SeqStageLayerOffsetInline(const SeqCmd& cmd);
uint32_t* SeqStageLayerOffsetOperands(const SeqCmd& cmd);
uint32_t* SeqStageMeshOffset(const SeqCmd& cmd);
uint32_t* SeqStageNodeScaleLerp(const SeqCmd& cmd);
// The stage's model A (0-34): the row's arg picks refresh, place, move or turn its node 0.
enum SeqStageModelEdit : uint8_t { kStageRefresh, kStageNodeSet, kStageNodeAdd, kStageNodeRotate };
uint32_t* SeqStageModelEdit(const SeqCmd& cmd);
