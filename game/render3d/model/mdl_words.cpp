// The rotation table kept from the game's start, model re-preparation and the flag words the
// model commands change.
#include "files/res_cache.h"
#include "render3d/model/model_instance.h"

namespace {

constexpr uint32_t kRotationTableFlags = 0x8000040;

ResEntry* rotation_table;

}  // namespace

extern "C" {

void MdlLoadRotationTable(void) { rotation_table = find_resource("cmn/rotbl", kRotationTableFlags); }

ResEntry* MdlRotationTable(void) { return rotation_table; }

void MdlReprepare(GmoModel* model) {
  GmoUnprepare(model, 0xFFFF);
  GmoPrepare(model, 0xFFFF);
}

void MdlFlagOp(uint32_t* word, uint32_t value, int32_t op) {
  switch (op) {
    case 0: *word = value; break;
    case 1: *word |= value; break;
    case 2: *word &= value; break;
    case 3: *word &= ~value; break;
    case 5: *word ^= value; break;
    default: break;
  }
}

void MdlStoreWord(uint32_t* word, uint32_t value) { *word = value; }

}  // extern "C"
