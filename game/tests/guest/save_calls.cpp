// Guest entry points that the save tests call one at a time: the record's life, the image and
// its stamps, the item and flag accessors and the saved setups. The main heap lies over a
// static area so that the save buffers can be allocated.
#include <stdint.h>

#include "battle/unlock_flags.h"
#include "core/base/heap.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_flags.h"
#include "network/save_image.h"
#include "network/save_items.h"
#include "network/save_progress.h"
#include "network/save_record.h"
#include "network/save_setups.h"

namespace {

// 256 KB handed whole to MainHeap by save_setup; static, so it outlives each single call that a
// test makes.
alignas(64) uint8_t main_area[0x40000];

}  // namespace

extern "C" {

// Has to be called before SaveAllocBuffers, which needs the heap. test_main only reports this
// function's address and does not run it, so the test makes the call itself.
void save_setup(void) {
  HeapInit(&MainHeap, main_area, sizeof main_area);
  // Comes after the heap is ready, in the same order as in the other save programs.
  SaveDialogInit();
}

// Reads the pointer at the moment of the call, so a test should ask again after SaveAllocBuffers
// or SaveFreeBuffers. The cast to uint32_t relies on the guest's 32-bit pointers.
uint32_t save_data_buffer(void) { return reinterpret_cast<uint32_t>(GameSaveDialog.data_buffer); }
// Follows the same rule as the data buffer: the answer holds for the present allocation.
uint32_t save_stamp_buffer(void) { return reinterpret_cast<uint32_t>(GameSaveDialog.stamp_buffer); }

// SaveStoreSetup's ten arguments from a guest array: its last two go on the stack.
int32_t save_store_setup_from(const int32_t* a) {
  // The array must hold ten words. The first seven pass as signed numbers, a[7] and a[8] as
  // unsigned ones with the same bits, and a[9] is the guest address of an IdList, which has to
  // stay valid during the call.
  return SaveStoreSetup(a[0], a[1], a[2], a[3], a[4], a[5], a[6], static_cast<uint32_t>(a[7]),
                        static_cast<uint32_t>(a[8]), reinterpret_cast<const IdList*>(a[9]));
}

// Runs none of the save code: it hands out the addresses through which the functions are then
// called one at a time.
void test_main(void) {
  // The position in this table is what identifies a function to the reader of the results:
  // save_setup is entry 0, save_store_setup_from entry 3 and SaveInit entry 4. Inserting or moving
  // an entry shifts those behind it, so the reading side has to change along with it. The casts
  // bring functions of different signatures into one array, which drops their argument types; the
  // caller has to supply the right ones.
  const void* const entries[] = {
      reinterpret_cast<const void*>(save_setup),          reinterpret_cast<const void*>(save_data_buffer),
      reinterpret_cast<const void*>(save_stamp_buffer),   reinterpret_cast<const void*>(save_store_setup_from),
      reinterpret_cast<const void*>(SaveInit),            reinterpret_cast<const void*>(SaveGatherOptions),
      reinterpret_cast<const void*>(SavePrepare),         reinterpret_cast<const void*>(SaveApplyOptions),
      reinterpret_cast<const void*>(SaveApplyImage),      reinterpret_cast<const void*>(SaveScramble),
      reinterpret_cast<const void*>(SaveUnscramble),      reinterpret_cast<const void*>(SaveCompareImage),
      reinterpret_cast<const void*>(SaveRememberStamp),   reinterpret_cast<const void*>(SaveStampMatches),
      reinterpret_cast<const void*>(SaveCommitStamp),     reinterpret_cast<const void*>(SaveAllocBuffers),
      reinterpret_cast<const void*>(SaveFreeBuffers),     reinterpret_cast<const void*>(SaveTestItemFlagA),
      reinterpret_cast<const void*>(SaveSetItemFlagA),    reinterpret_cast<const void*>(SaveTestItemFlagB),
      reinterpret_cast<const void*>(SaveGetItemSlot),     reinterpret_cast<const void*>(SaveSetItemSlot),
      reinterpret_cast<const void*>(SaveFlagWord1Op),     reinterpret_cast<const void*>(SaveFlagWord2Op),
      reinterpret_cast<const void*>(SaveFlagWord1Test),   reinterpret_cast<const void*>(SaveFlagWord2Clear),
      reinterpret_cast<const void*>(SaveGetValue16),      reinterpret_cast<const void*>(SaveSetValue16),
      reinterpret_cast<const void*>(SaveTestFlag56a),     reinterpret_cast<const void*>(SaveSetFlag56a),
      reinterpret_cast<const void*>(SaveClearFlag56a),    reinterpret_cast<const void*>(SaveTestFlag56b),
      reinterpret_cast<const void*>(SaveSetFlag56b),      reinterpret_cast<const void*>(SaveTestFlag56c),
      reinterpret_cast<const void*>(SaveSetFlag56c),      reinterpret_cast<const void*>(SaveGetEntry56),
      reinterpret_cast<const void*>(SaveStoreSetup),      reinterpret_cast<const void*>(SaveSetSetupExtra),
      reinterpret_cast<const void*>(SaveResetSetup),      reinterpret_cast<const void*>(SaveApplySetup),
      reinterpret_cast<const void*>(SaveUnapplySetup),    reinterpret_cast<const void*>(SaveResetItems),
      reinterpret_cast<const void*>(UnlockReset),         reinterpret_cast<const void*>(SaveStartDialog),
      reinterpret_cast<const void*>(SaveUpdateDialog),    reinterpret_cast<const void*>(SaveGetDialogStatus),
      reinterpret_cast<const void*>(SaveGetDialogKind),   reinterpret_cast<const void*>(SaveGetDialogAnswer),
      reinterpret_cast<const void*>(SaveGetLastResult),   reinterpret_cast<const void*>(SaveResultIsFailure),
      reinterpret_cast<const void*>(SaveGetRawResult),    reinterpret_cast<const void*>(SaveGetAbortResult),
      reinterpret_cast<const void*>(SaveSetMessageId),    reinterpret_cast<const void*>(SaveGetMessageId),
      reinterpret_cast<const void*>(SaveSetMessageText),  reinterpret_cast<const void*>(SaveSetMessageParam),
      reinterpret_cast<const void*>(SaveSetOverwrite)};
  // One result word for each entry, in table order, with no count or end mark.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
