// The effect commands: the instruction set both script machines hand to the effect system
// (opcode 90 of an effect script, group 90 of a sequence script). A head word holds the
// command (bits 8-15), its sub-code (bits 16-23) and the first operand's descriptor (bits
// 24-31); operands are fetched by the calling machine, inline words read raw after them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kEftCommands = 34 };

// `caller` is 1 for an effect script (context an EftScript, thread an EftScriptThread) and 0
// for a sequence script (a SeqContext and a SeqThread).
typedef uint32_t* (*EftCmdFn)(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);

extern const EftCmdFn EftCmdTable[kEftCommands];

// The command named by the head word; a command of 34 or more or an empty slot stops the
// script. The address of the next instruction, or null once an effect script stopped.
uint32_t* EftCmdDispatch(void* context, void* thread, uint32_t* pc, int caller);

// The operand at `word` through the caller's fetch: its cell into `out`, the word after it.
uint32_t* EftCmdOperand(void* context, void* thread, uint32_t** out, uint32_t* word, int caller);
// `count` operands from the head word at `pc` on, their cells into `cells`; the word after
// the last.
uint32_t* EftCmdOperands(void* context, void* thread, uint32_t** cells, int count, uint32_t* pc, int caller);
// An inline word in hundredths as a float; three of them as a vector.
float EftCmdHundredths(uint32_t word);
SdkVec3 EftCmdOffset(const uint32_t* words);
// The data block a data-offset word names: the instance's program base plus the word, or the
// sequence package's data at the word.
uint32_t* EftCmdDataPtr(void* context, const uint32_t* word, int caller);
// Register n of the thread, with 21 and 19 (the sequence machine's result registers) taken
// as 27 and 28 in an effect script.
uint32_t* EftCmdResultReg(void* thread, uint32_t n, int caller);
// A malformed command instruction: the script stops (a sequence script stops the game, an
// effect script instance stops running). Null, what an effect command then returns.
uint32_t* EftCmdMalformed(void* context, uint32_t* pc, int caller, const char* reason);

// Both result registers, first then second.
void EftCmdSetResults(void* thread, uint32_t value, int caller);

// Called by the resource cache after a file loaded into the main heap, with its path; does
// nothing.
void EftLoadHook(const char* path);

// Random angles in 16-bit units from `EftRandInt`(low, high): r x 256 for r in 0-15, else 0;
// 0x7000 - r x 0x1000 with r wrapped into 0-15; r x 0x1000 for r in 0-8, else 0.
int32_t EftRandFineAngle(int32_t low, int32_t high);
int32_t EftRandCompassAngle(int32_t low, int32_t high);
int32_t EftRandHalfTurnStep(int32_t low, int32_t high);

// The commands.
uint32_t* EftCmdTint(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdRing(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdStreak(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdSwingSheet(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdRingBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdTether(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdStrands(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdEmitTrail(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdChainBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdLightning(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdSplineBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdNodeTween(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdLensFlare(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdRipple(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdTrailRibbon(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdScreenWave(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdBeam(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdScreenBreak(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdShot(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdEmitter(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdParticle(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdFrame(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdAsk(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdMessage(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdDebugShape(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);
uint32_t* EftCmdFighter(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);

SDK_EXTERN_C_END
