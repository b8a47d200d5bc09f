/*
 * Fills two emitter definitions in the caller's storage and binds them to a data slot. The slot
 * keeps pointers into that storage, so it must outlive the slot's use.
 */
#include "test_data_slot.h"

#include "effects/particles/eft_data_slots.h"
#include "sdk/string.h"

namespace script_test {

void install_test_definitions(TestDefinitions& store, uint32_t slot, const TestDefinitionValues& values) {
  // Fields not set below, such as the other direction components, stay zero.
  memset(store.defs, 0, sizeof store.defs);
  for (int i = 0; i < 2; ++i) {
    EftpsDef& d = *reinterpret_cast<EftpsDef*>(store.defs[i]);
    d.emitter_life = static_cast<uint16_t>(values.emitter_life + i);
    d.particle_life = values.particle_life;
    d.rate = values.rate;
    d.size = values.size;
    d.radius = values.radius;
    d.direction[1] = 1.0f;
    d.program[1] = values.program_byte;
    store.list[i] = &d;
  }
  EftDataSlot& s = GameEftSlots.slots[slot];
  s.uses = 1;
  s.defs = store.list;
  s.def_count = 2;
  GameEftSlots.first[slot] = 0;
}

}  // namespace script_test
