// Group 71's rows kept apart from the action family: the motion layers' records and the
// fighter calls and queries of the partner, boost, tag-team, voice and timed-state rows. The
// group's one table (the action family's file) holds them all.
#pragma once

#include "script/seq_commands.h"
#include "shared/fighter_object.h"

// A fighter operand as it stands: the callees take a null fighter as nothing to do.
inline FighterObject* SeqFighterOf(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }

// The motion layers: shown and hidden (arg: kSeqLayerShow or kSeqLayerHide), their joints
// paired, their offsets moved and their joint word set.
enum : uint8_t { kSeqLayerShow, kSeqLayerHide };
uint32_t* SeqLayerShown(const SeqCmd& cmd);
uint32_t* SeqLayerSetSlot(const SeqCmd& cmd);
uint32_t* SeqLayerOffsetFromTo(const SeqCmd& cmd);
uint32_t* SeqLayerOffsetTo(const SeqCmd& cmd);
uint32_t* SeqLayerJointWord(const SeqCmd& cmd);

// A fighter's own call, by the arg's place in the list below.
enum : uint8_t { kSeqCallLayersReset, kSeqCallResetHelper, kSeqCallRequestBoost, kSeqCallLeaveBoost,
                 kSeqCallPartnerMark, kSeqCallTimeVoice };
uint32_t* SeqFighterCall(const SeqCmd& cmd);
// A fighter's answer into the registers, by the arg's place in the list below.
enum : uint8_t { kSeqAskInBoost, kSeqAskSideFlag, kSeqAskSidePairFlag, kSeqAskTagSwitchState, kSeqAskTagPairId,
                 kSeqAskTagTakeOver, kSeqAskClashFace };
uint32_t* SeqFighterQuery(const SeqCmd& cmd);

// The pad's feedback (arg: one channel or both), the boost mode's start, the partner's link
// word, the voice by kind, a timed state and the shared program base.
enum : uint8_t { kSeqPadChannel, kSeqPadBoth };
uint32_t* SeqPadRequest(const SeqCmd& cmd);
uint32_t* SeqEnterBoost(const SeqCmd& cmd);
uint32_t* SeqPartnerNote(const SeqCmd& cmd);
uint32_t* SeqVoiceKind(const SeqCmd& cmd);
uint32_t* SeqTimedState(const SeqCmd& cmd);
uint32_t* SeqShareTimeBase(const SeqCmd& cmd);
