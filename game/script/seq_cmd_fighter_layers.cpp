// Group 71's motion-layer rows: a fighter's eight layer records shown and hidden, their
// joints paired with the fighter's, their offsets moved from a start (or from where they
// stand) to an end, and their joint word. A layer outside 0-7 changes nothing.
#include "fighters/chr_props.h"
#include "script/seq_fighter_action_rows.h"

// A, B layer.
uint32_t* SeqLayerShown(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = SeqFighterOf(ops.op[0]);
  if (cmd.arg == kSeqLayerShow) {
    ChrPropShow(f, SeqInt(ops.op[1]));
  } else {
    ChrPropHide(f, SeqInt(ops.op[1]));
  }
  return ops.next;
}

// A, B layer, C prop joint, D fighter joint (below 0: the prop joint let go).
uint32_t* SeqLayerSetSlot(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  ChrBindPropJoint(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]), SeqInt(ops.op[3]));
  return ops.next;
}

// A; inline layer, kind, start (three floats), end (three floats), two values.
uint32_t* SeqLayerOffsetFromTo(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t layer = in.word(), kind = in.word();
  const SdkVec3 start = in.vec(), end = in.vec();
  const int32_t v1 = in.word(), v2 = in.word();
  ChrPropOffsetWrite(SeqFighterOf(ops.op[0]), layer, kind, &start, &end, v1, v2);
  return in.at;
}

// A; inline layer, kind, end (three floats), two values: from the offset's current value.
uint32_t* SeqLayerOffsetTo(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t layer = in.word(), kind = in.word();
  const SdkVec3 end = in.vec();
  const int32_t v1 = in.word(), v2 = in.word();
  ChrSetPropOffset(SeqFighterOf(ops.op[0]), layer, kind, &end, v1, v2);
  return in.at;
}

// A, B layer, C value.
uint32_t* SeqLayerJointWord(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  ChrSetPropJoint(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]));
  return ops.next;
}
