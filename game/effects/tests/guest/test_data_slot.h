// A data slot of two hand-made emitter definitions for the command programs: the definitions'
// storage is the caller's (each program places its own), the values are the run's.
#pragma once

#include <stdint.h>

#include "effects/particles/eft_data_set.h"

namespace script_test {

// Two definitions, each with room for its particle program's bytes, and the slot's list of them.
struct TestDefinitions {
  alignas(4) uint8_t defs[2][sizeof(EftpsDef) + 8];
  EftpsDef* list[2];
};

struct TestDefinitionValues {
  uint16_t emitter_life;  // definition i lives emitter_life + i frames
  uint16_t particle_life;
  float rate, size, radius;
  uint8_t program_byte;  // the particle program's second byte
};

// Clears both definitions, gives them the values (direction +Y) and binds them to data slot
// `slot` with one use.
void install_test_definitions(TestDefinitions& store, uint32_t slot, const TestDefinitionValues& values);

}  // namespace script_test
