/*
 * Views a model's loaded .bam file in place. bam_data gives the file head, bam_record indexes the
 * record table behind it, and bam_channel wraps one of a record's key arrays for the key readers.
 * Results point into the file itself, and neither the record index nor the channel is checked
 * here.
 */
#include "render3d/keyframe/bam_records.h"

#include "files/res_cache.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"

const KeyframeFileHead* bam_data(const ModelInstance* model) {
  if (model == nullptr || model->keyframes == nullptr) return nullptr;
  return static_cast<const KeyframeFileHead*>(model->keyframes->data);
}

const BamRecord* bam_record(const KeyframeFileHead* file, uint32_t index) {
  return reinterpret_cast<const BamRecord*>(reinterpret_cast<const uint8_t*>(file) + file->offset) + index;
}

KeyArray bam_channel(const KeyframeFileHead* file, const BamRecord* record, int32_t channel) {
  return {reinterpret_cast<const uint8_t*>(file) + record->keys[channel], record->key_count[channel],
          (file->flags & kKeyframeShortKeys) != 0, false};
}

ModelNode* bam_animated_state(ModelInstance* model, const BamRecord* record) {
  if (record->key_count[0] <= 0 && record->key_count[1] <= 0 && record->key_count[2] <= 0) return nullptr;
  return reinterpret_cast<ModelNode*>(MdlNodeState(model, record->node));
}

// The index is cut to 16 bits, so -1 is stored as 0xFFFF. With word 0x00050007 and index 9, the
// low half gives 0x00050009, the high half 0x00090007 and both halves 0x00090009.
uint32_t bam_cursor_with(uint32_t word, int32_t half, int32_t index) {
  const uint32_t low = static_cast<uint32_t>(index) & 0xFFFF;
  if (half == kBamLowHalf) return (word & 0xFFFF0000u) | low;
  if (half == kBamHighHalf) return (word & 0xFFFFu) | low << 16;
  return low << 16 | low;
}
