// Group 23, the resource cache: entries found (and loaded) by name and type flags, released
// by name, type, data or one by one, the default flags and the group tag.
#include "files/res_cache.h"
#include "script/seq_commands.h"

namespace {

// Passes script requests on to the resource cache: finding entries, releasing them by several
// keys, and setting the default flags and the group. SeqRunSub picks a handler from kRows by
// sub-command number; the handler decodes its operands, calls the cache and returns the address of
// the next command. Names come either as text inside the command, which must be skipped
// afterwards, or as an address in an operand.
constexpr uint32_t kSceneTypes = 0x020F7FFF;
// Goes in as the exclude argument, the place release_type fills from a script operand.
constexpr uint32_t kSceneKeep = 0x08000000;
constexpr int32_t kAnyGroup = -1;
// An index in words, not a byte offset.
constexpr uint32_t kEntryDataWord = 12;

const char* text_at(uint32_t word) { return reinterpret_cast<const char*>(word); }
// Keeps the bits and reads them as signed, so a script's 0xFFFFFFFF becomes -1, the same value as
// kAnyGroup.
int32_t as_int(const uint32_t* word) { return static_cast<int32_t>(*word); }

uint32_t* find_inline(const SeqCmd& cmd) {
  uint32_t* flags = nullptr;
  // The name starts right after the flags operand, so this address serves both as the name and as
  // the place to skip from.
  uint32_t* text = SeqOp1(cmd, &flags);
  SeqSetResult(cmd.thread, SeqWordOf(find_resource(reinterpret_cast<const char*>(text), *flags)));
  return SeqSkipText(text);
}

uint32_t* find_operands(const SeqCmd& cmd) {
  uint32_t *name = nullptr, *flags = nullptr;
  uint32_t* next = SeqOp2(cmd, &name, &flags);
  SeqSetResult(cmd.thread, SeqWordOf(find_resource(text_at(*name), *flags)));
  return next;
}

// Takes no operands and leaves the script's result as it was, unlike release_type.
uint32_t* release_scene(const SeqCmd& cmd) {
  ResReleaseByType(kSceneTypes, kSceneKeep, kAnyGroup);
  return cmd.pc + 1;
}

uint32_t* release_name_inline(const SeqCmd& cmd) {
  uint32_t *mask = nullptr, *exclude = nullptr, *group = nullptr;
  // The inner call runs first, so the order in the command is mask, exclude, group, then the text.
  uint32_t* text = SeqOpNext(cmd, &group, SeqOp2(cmd, &mask, &exclude));
  const char* name = reinterpret_cast<const char*>(text);
  SeqSetResult(cmd.thread, ResReleaseByName(name, *mask, *exclude, as_int(group)));
  return SeqSkipText(text);
}

uint32_t* release_name_operands(const SeqCmd& cmd) {
  uint32_t *name = nullptr, *mask = nullptr, *exclude = nullptr, *group = nullptr;
  // Reads from the inside out: name and mask, then exclude, then group. Changing the nesting would
  // change the operand order scripts rely on.
  uint32_t* next = SeqOpNext(cmd, &group, SeqOpNext(cmd, &exclude, SeqOp2(cmd, &name, &mask)));
  SeqSetResult(cmd.thread, ResReleaseByName(text_at(*name), *mask, *exclude, as_int(group)));
  return next;
}

uint32_t* release_entry(const SeqCmd& cmd) {
  uint32_t* entry = nullptr;
  uint32_t* next = SeqOp1(cmd, &entry);
  // The operand is the entry's address, in the form the find commands hand back.
  ResRelease(reinterpret_cast<ResEntry*>(*entry));
  return next;
}

uint32_t* release_type(const SeqCmd& cmd) {
  uint32_t *mask = nullptr, *exclude = nullptr, *group = nullptr;
  uint32_t* next = SeqOpNext(cmd, &group, SeqOp2(cmd, &mask, &exclude));
  SeqSetResult(cmd.thread, ResReleaseByType(*mask, *exclude, as_int(group)));
  return next;
}

uint32_t* default_flags(const SeqCmd& cmd) {
  uint32_t* flags = nullptr;
  uint32_t* next = SeqOp1(cmd, &flags);
  SeqSetResult(cmd.thread, ResSetDefaultFlags(*flags));
  return next;
}

// Decodes the operand only to learn where the next command starts.
uint32_t* skip_operand(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

uint32_t* release_data(const SeqCmd& cmd) {
  uint32_t *data = nullptr, *flags = nullptr, *group = nullptr;
  uint32_t* next = SeqOpNext(cmd, &group, SeqOp2(cmd, &data, &flags));
  SeqSetResult(cmd.thread, ResReleaseByData(SeqAddress(*data), *flags, as_int(group)));
  return next;
}

uint32_t* set_group(const SeqCmd& cmd) {
  uint32_t* group = nullptr;
  uint32_t* next = SeqOp1(cmd, &group);
  ResSetGroup(as_int(group));
  return next;
}

// Writes straight into the entry's memory without a cache call, so the operand must be the address
// of a live entry.
uint32_t* set_entry_word(const SeqCmd& cmd) {
  uint32_t *entry = nullptr, *value = nullptr;
  uint32_t* next = SeqOp2(cmd, &entry, &value);
  SeqAddress(*entry)[kEntryDataWord] = *value;
  return next;
}

// The middle column is 0 throughout because no handler here reads cmd.arg. Sub-commands 8, 9 and
// 13 have no effect but keep rows, so the thread still moves past them by the right length.
constexpr SeqSubRow kRows[] = {
    {0, 0, find_inline},         {1, 0, find_operands},          {2, 0, release_scene},
    {3, 0, release_name_inline}, {4, 0, release_name_operands},  {5, 0, release_entry},
    {6, 0, release_type},        {7, 0, default_flags},          {8, 0, skip_operand},
    {9, 0, nothing},             {10, 0, release_data},          {11, 0, set_group},
    {12, 0, set_entry_word},     {13, 0, nothing},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupResources(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
