// A body model for the drawing tests: a model file's bytes loaded into a model of the main
// heap and given to a fighter, and the fighter's draw written into a list of the test's.
#include <stdint.h>

#include "battle/chr_draw.h"
#include "core/base/heap.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int kStackCounts[GUM_MODES] = {4, 4, 8, 0};
constexpr int32_t kParts = 8;

ModelInstance drawn_instance;
ModelPartRecord part_records[kParts];
SdkMat4 matrix_stack[16];

void* model_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* list_alloc(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void model_free(void* block) { HeapFree(&MainHeap, block); }

}  // namespace

extern "C" {

// The model made from the `size` bytes at `data` (at most eight parts), posed and given to the
// fighter as its body model, part p drawn in order on bone p; the model, 0 when refused.
uint32_t draw_fixture_model(FighterObject* f, const void* data, uint32_t size) {
  GmoSetAllocator(model_alloc, model_free);
  GmoSetListAllocator(list_alloc, model_free);
  GmoSetVideoAllocator(model_alloc, model_free);
  gum_init(matrix_stack, kStackCounts);
  GmoModel* model = GmoCreate(nullptr);
  if (model == nullptr) return 0;
  if (GmoLoad(model, data, size, 0) != 1) {
    GmoRelease(model);
    return 0;
  }
  if (model->part_count > kParts || model->part_count > model->bone_count) {
    GmoRelease(model);
    return 0;
  }
  GmoUpdateAll(model);
  memset(&drawn_instance, 0, sizeof drawn_instance);
  memset(part_records, 0, sizeof part_records);
  drawn_instance.model = model;
  drawn_instance.parts = part_records;
  drawn_instance.part_count = model->part_count;
  drawn_instance.draw_order[0] = 0xFF;
  for (int32_t p = 0; p < model->part_count; ++p) {
    part_records[p].bone = static_cast<uint8_t>(p);
    drawn_instance.draw_order[1 + p] = static_cast<uint8_t>(p);
  }
  f->model = reinterpret_cast<uint32_t>(&drawn_instance);
  return reinterpret_cast<uint32_t>(model);
}

// The fighter's draw (`ChrDrawModel` with the colour or none) into the `words` words at
// `buffer`; the words written, -1 when the list ran out.
int32_t draw_fixture_draw(FighterObject* f, const uint32_t* colour, uint32_t* buffer, uint32_t words) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, buffer, words);
  ChrDrawModel(f, colour);
  return writer->overflow ? -1 : static_cast<int32_t>(ge_list_size(writer));
}

// The entries above kept in the program for the tests to call.
void draw_entries(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(draw_fixture_model)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(draw_fixture_draw)));
}

}  // extern "C"
