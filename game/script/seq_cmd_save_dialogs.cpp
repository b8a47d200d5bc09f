// Group 120: the save menus' bridge to the save layer and the system dialogs (start a dialog,
// poll its status, read its result and answer), the save record's buffers, images and stamps,
// a file the menu loads, the save work area's bytes and words, and the menu's way out.
#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/install_flow.h"
#include "files/file_access.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "script/seq_commands.h"
#include "script/seq_save_work.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

// Carries out the script commands with which the save menus drive saving and loading.
// SeqGroupSaveMenu looks the command up in kTable, whose row names a handler and a small argument;
// the handler does its work and returns the address where the script goes on. A dialog is started
// by one command and then followed by query commands, which hand its status, result or answer back
// in the thread's registers. SeqSaveWork holds what must last between commands, such as the loaded
// file's block and the script bytes. A handler must step past exactly the operands and text its
// command carries, or the thread would run data as commands.
GAME_PIN(SEQ_SAVE_WORK) SeqSaveWorkArea SeqSaveWork;
GAME_PIN(SEQ_SAVE_SOURCE) uint32_t SeqSaveSource;

namespace {

// file_load stores this as the size after each load; it is fixed here and not measured from the
// file.
constexpr uint32_t kLoadedSize = 0x83A0;
constexpr uint32_t kStopMessage = 1;
constexpr int32_t kLeaveMainLoop = 240;

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

// The two operands the group's forms carry; `next` lies behind them.
uint32_t* past_operands(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next; }

// For commands that have no effect here but still carry operands: the thread has to land behind
// them.
uint32_t* operands_only(const SeqCmd& cmd) { return past_operands(cmd); }

// As operands_only, but a text lies inline behind the operands and has to be skipped as well.
uint32_t* text_skipped(const SeqCmd& cmd) { return SeqSkipText(past_operands(cmd)); }

uint32_t* work_clear(const SeqCmd& cmd) {
  memset(&SeqSaveWork, 0, sizeof SeqSaveWork);
  GameSysWork.save_menu_clear[0] = GameSysWork.save_menu_clear[1] = 0;
  return past_operands(cmd);
}

uint32_t* menu_word_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, GameSysWork.save_menu_word);
  return past_operands(cmd);
}

// A zero word means that no block is held. Resetting it after the free makes a second call do
// nothing, so sub 21 followed by sub 20 frees the old block once.
void free_loaded() {
  if (SeqSaveWork.file != 0) HeapFree(&MainHeap, reinterpret_cast<void*>(SeqSaveWork.file));
  SeqSaveWork.file = 0;
}

// A block still held goes back to the heap before the next load takes its place.
uint32_t* file_load(const SeqCmd& cmd) {
  // The file name is text in the script itself, directly behind the two operands; the same address
  // serves again below to skip it.
  uint32_t* name = past_operands(cmd);
  free_loaded();
  SeqSaveWork.file = SeqWordOf(FileLoad(reinterpret_cast<const char*>(name), 0, 0));
  SeqSaveWork.size = kLoadedSize;
  return SeqSkipText(name);
}

uint32_t* file_free(const SeqCmd& cmd) {
  free_loaded();
  return past_operands(cmd);
}

// The row's arg: which script byte (0-2).
uint32_t* byte_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(SeqSaveWork.bytes[cmd.arg]));
  return past_operands(cmd);
}

uint32_t* byte_set(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  // Only the low 8 bits are kept: 0x1FF is stored as 0xFF.
  SeqSaveWork.bytes[cmd.arg] = static_cast<int8_t>(*o.op[0]);
  return o.next;
}

enum WordMove : uint8_t { kWordFromSource, kWordSave, kWordRestore };

// Restore brings back the word as it was at the last save; with no save since work_clear it gives
// 0.
uint32_t* word_move(const SeqCmd& cmd) {
  switch (cmd.arg) {
    case kWordFromSource: SeqSaveWork.word = SeqSaveSource; break;
    case kWordSave: SeqSaveWork.saved_word = SeqSaveWork.word; break;
    default: SeqSaveWork.word = SeqSaveWork.saved_word; break;
  }
  return past_operands(cmd);
}

// Edits the operand in place: bits 12 to 19 are cleared, bit 24 is set and the rest stay. For
// example 0x000AB123 becomes 0x01000123.
uint32_t* word_mark(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  *o.op[0] = (*o.op[0] & ~0x000FF000u) | 0x01000000u;
  return o.next;
}

// ---- the save layer's calls

enum SaveCall : uint8_t {
  kInit, kGather, kApplyOptions, kLoadIcons, kFreeIcons, kAlloc, kFree, kApplyImage, kCommitStamp,
};

uint32_t* save_call(const SeqCmd& cmd) {
  switch (cmd.arg) {
    case kInit: SaveInit(); break;
    case kGather: SaveGatherOptions(); break;
    case kApplyOptions: SaveApplyOptions(); break;
    case kLoadIcons: SaveLoadIcons(); break;
    case kFreeIcons: SaveFreeIcons(); break;
    case kAlloc: SaveAllocBuffers(); break;
    case kFree: SaveFreeBuffers(); break;
    case kApplyImage: SaveApplyImage(); break;
    default: SaveCommitStamp(); break;
  }
  // Init, gather and apply-options are one word long; the other calls carry two operands. The test
  // relies on the order of SaveCall, so a new call without operands must stand before
  // kApplyOptions and one with operands behind it.
  return cmd.arg <= kApplyOptions ? cmd.pc + 1 : past_operands(cmd);
}

// Queries: r19 alone, or r19 and r21.
enum SaveQuery : uint8_t {
  kStatus, kLastResult, kFailure, kKind, kAbort, kAnswer, kCompare, kRemember, kMatches, kPowerBusy, kOne,
};

// The default branch serves kOne, which reports 1 without asking the save layer.
int32_t query(uint32_t which) {
  switch (which) {
    case kStatus: return SaveGetDialogStatus();
    case kLastResult: return SaveGetLastResult();
    case kFailure: return SaveResultIsFailure();
    case kKind: return SaveGetDialogKind();
    case kAbort: return SaveGetAbortResult();
    case kAnswer: return SaveGetDialogAnswer();
    case kCompare: return SaveCompareImage();
    case kRemember: return SaveRememberStamp();
    case kMatches: return SaveStampMatches();
    case kPowerBusy: return InstallPowerBusy();
    default: return 1;
  }
}

uint32_t* query_r19(const SeqCmd& cmd) {
  uint32_t* next = past_operands(cmd);
  cmd.thread->r[kSeqResult] = result(query(cmd.arg));
  return next;
}

uint32_t* query_both(const SeqCmd& cmd) {
  uint32_t* next = past_operands(cmd);
  SeqSetResult(cmd.thread, result(query(cmd.arg)));
  return next;
}

// The dialog kind and the save mode sit in the instruction's byte 2.
uint32_t* dialog_start(const SeqCmd& cmd) {
  SaveStartDialog(SeqByte2(cmd.pc));
  return cmd.pc + 1;
}

uint32_t* mode_set(const SeqCmd& cmd) {
  const int32_t mode = SeqByte2(cmd.pc);
  // The byte is reduced to 0 or 1, so a mode of 2 also sets overwrite to 1.
  SaveSetOverwrite(mode == 0 ? 0 : 1);
  return cmd.pc + 1;
}

uint32_t* message_text(const SeqCmd& cmd) {
  uint32_t* text = past_operands(cmd);
  // The save layer is given the address of the text inside the script, not a copy made here.
  SaveSetMessageText(reinterpret_cast<const char*>(text));
  return SeqSkipText(text);
}

uint32_t* message_id_set(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SaveSetMessageId(SeqInt(o.op[0]));
  return o.next;
}

// The operand is decoded only to find the next command; its value is not used.
uint32_t* message_id_get(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  cmd.thread->r[kSeqResult] = result(SaveGetMessageId());
  return o.next;
}

// Broadcasts the stop message to the tasks, then sets the main loop's word. The thread still gets
// the next command's address, so this handler does not itself end the script.
uint32_t* leave_menu(const SeqCmd& cmd) {
  uint32_t* next = past_operands(cmd);
  TaskBroadcast(kStopMessage);
  GameSysWork.main_loop_word = kLeaveMainLoop;
  return next;
}

// Each row holds the sub number, the handler's argument and the handler. What the argument means
// is up to the handler: 1 is a byte index for byte_get but kGather for save_call. Commands without
// effect need a row too, and of the right form, since operands_only and text_skipped step past
// different data.
constexpr SeqSubRow kRows[] = {
    {0, 0, work_clear},          {1, 0, operands_only},         {2, 0, operands_only},
    {3, 0, operands_only},       {4, 0, operands_only},         {5, 0, menu_word_get},
    {6, 0, menu_word_get},       {7, 0, text_skipped},          {8, 0, text_skipped},
    {9, 0, text_skipped},        {10, 0, operands_only},        {11, 0, operands_only},
    {12, 0, operands_only},      {13, 0, operands_only},        {14, 0, operands_only},
    {15, 0, text_skipped},       {17, 0, operands_only},        {18, 0, operands_only},
    {20, 0, file_load},          {21, 0, file_free},            {23, 0, byte_get},
    {24, 0, byte_set},           {27, 1, byte_get},             {28, 1, byte_set},
    {29, 2, byte_get},           {30, 2, byte_set},             {31, kWordFromSource, word_move},
    {32, 0, word_mark},          {34, kWordSave, word_move},    {35, kWordRestore, word_move},
    {40, kInit, save_call},      {41, kGather, save_call},      {42, kApplyOptions, save_call},
    {50, kLoadIcons, save_call}, {51, kFreeIcons, save_call},   {52, 0, dialog_start},
    {53, kStatus, query_r19},    {54, kLastResult, query_r19},  {55, kFailure, query_r19},
    {56, kKind, query_r19},      {57, kAlloc, save_call},       {58, kFree, save_call},
    {59, kApplyImage, save_call}, {60, 0, message_text},        {61, kPowerBusy, query_both},
    {62, 0, operands_only},      {64, kAnswer, query_both},     {65, 0, mode_set},
    {66, kCompare, query_both},  {67, kCommitStamp, save_call}, {68, kOne, query_both},
    {69, kAbort, query_r19},     {71, kRemember, query_both},   {72, kMatches, query_both},
    {73, 0, message_id_set},     {74, 0, message_id_get},       {98, 0, operands_only},
    {99, 0, leave_menu},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupSaveMenu(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
