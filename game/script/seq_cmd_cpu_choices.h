// The branches of the computer players' behaviour scripts (group 100): on r21, on the level
// and by weighted draws of the fighter's own generator, each a jump or a call whose targets
// are offsets into the script's package.
#pragma once

#include <stdint.h>

#include "script/seq_commands.h"

// The level adjustment of a code: 127 - L/2 ... 3 - L/64 for -128 ... -4, L/2 ... L/64 for
// `half` (127 or 128), 64 ... 4, else 0.
int32_t SeqCpuLevelAdjust(int32_t code, int32_t level, int32_t half);

// 100-105: jump to the target r21 selects (two, three or four of them), or call it.
uint32_t* SeqCpuBranch(const SeqCmd& cmd);
// 106-108, 110-113: the table's entry by weight, or 107 by level threshold.
uint32_t* SeqCpuChoose(const SeqCmd& cmd);
// 109: on the script's situation word.
uint32_t* SeqCpuIfSituation(const SeqCmd& cmd);

// The rows whose inline words stand where an operand's extra word would: a fighter operand
// with an extra word stops the game.
void SeqCpuRegisterOperand(const SeqCmd& cmd);

// The row values of the choice forms.
enum : uint8_t {
  kSeqCpuChooseBase,       // 106
  kSeqCpuByLevel,          // 107
  kSeqCpuChooseLevel,      // 108
  kSeqCpuChooseCond,       // 110
  kSeqCpuChooseCondLevel,  // 111
  kSeqCpuChooseCond1,      // 112
  kSeqCpuChooseCondLevel1  // 113
};
