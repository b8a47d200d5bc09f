// The port layer's state, shared by its source files.
#pragma once

#include "sound/zqv/zqvport.h"

struct ZqvPortState {
  uint32_t initialised;
  int32_t port_count;
  int32_t unit_count;
  int32_t fade_count;
  int32_t onwave_exp;
  ZqvPortSlot* ports;
  ZqvPortUnit* units;
  ZqvPortFade* fades;
  ZqvSlotLink used;
  ZqvSlotLink free_ports;
  ZqvSlotLink free_units;
  ZqvSlotLink free_fades;
};

extern ZqvPortState ZqvPorts;

SDK_EXTERN_C_BEGIN

// A port by id under the slot rule; an operation name makes a miss a warning.
ZqvPortSlot* zqvPortLookup(int id, const char* operation);
// Units: started from a wave or from a bank's regions for a note, ended, and those of a key.
ZqvPortUnit* zqvPortStartWave(ZqvPortSlot* port, int32_t key, int resource, int wave,
                              int priority, int group, int group_mode, int group_limit);
void zqvPortStartNote(ZqvPortSlot* port, int32_t key, int resource, int set, int note,
                      int velocity);
void zqvUnitDelete(ZqvPortUnit* unit);
int32_t zqvUnitKey(const ZqvPortUnit* unit);
// The levels and the pitch of a unit from its combined parameters, sent to its voices.
void zqvUnitApplyLevels(ZqvPortUnit* unit, const ZqvUnitParams* combined);
void zqvUnitApplyPitch(ZqvPortUnit* unit, const ZqvUnitParams* combined);

SDK_EXTERN_C_END
