// Setting the key cursors that .bam playback keeps in the node states: by search, by list, all
// at once, and back to the saved starts.
#include "render3d/keyframe/bam_records.h"

namespace {

// Calls `each` for the records whose node has an animated state. A model without .bam data is left
// alone.
template <typename Each>
void each_animated(ModelInstance* model, Each each) {
  const KeyframeFileHead* file = bam_data(model);
  if (file == nullptr) return;
  for (uint32_t i = 0; i < file->count; ++i) {
    const BamRecord* record = bam_record(file, i);
    ModelNode* state = bam_animated_state(model, record);
    if (state != nullptr) each(file, i, record, state);
  }
}

}  // namespace

extern "C" {

// Looks up the key at or before `time` for each of the three channels. Where the search finds
// nothing, as in a channel without keys, the cursor keeps its value.
void BamSeek(ModelInstance* model, int32_t half, float time) {
  each_animated(model, [&](const KeyframeFileHead* file, uint32_t i, const BamRecord*, ModelNode* state) {
    for (int32_t c = 0; c < 3; ++c) {
      int32_t lo = 0, hi = 0;
      if (BamFindKeys(file, static_cast<int32_t>(i), c, &lo, &hi, time) != 0) {
        state->key_cursors[c] = bam_cursor_with(state->key_cursors[c], half, lo);
      }
    }
  });
}

// The list holds four integers for every record in the file: a node, then its three cursors. The
// node comes from the list and not from the record, and it need not be animated.
void BamSetCursors(ModelInstance* model, const int32_t* list, int32_t half) {
  const KeyframeFileHead* file = bam_data(model);
  if (file == nullptr) return;
  for (uint32_t i = 0; i < file->count; ++i) {
    const int32_t* entry = list + 4 * i;
    ModelNode* state = reinterpret_cast<ModelNode*>(MdlNodeState(model, entry[0]));
    if (state == nullptr) continue;
    for (int32_t c = 0; c < 3; ++c) state->key_cursors[c] = bam_cursor_with(state->key_cursors[c], half, entry[1 + c]);
  }
}

void BamSetAllCursors(ModelInstance* model, int32_t index, int32_t half) {
  each_animated(model, [&](const KeyframeFileHead*, uint32_t, const BamRecord*, ModelNode* state) {
    for (uint32_t& word : state->key_cursors) word = bam_cursor_with(word, half, index);
  });
}

// The high half of each word is the saved start and the low half the playing cursor. Multiplying
// the start by 0x10001 writes it to both: 0x00030007 becomes 0x00030003.
void BamResetCursors(ModelInstance* model) {
  each_animated(model, [&](const KeyframeFileHead*, uint32_t, const BamRecord*, ModelNode* state) {
    for (uint32_t& word : state->key_cursors) word = (word >> 16) * 0x10001u;
  });
}

}  // extern "C"
