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
