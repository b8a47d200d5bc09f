// The script machine's rules as a guest program: test scripts run frame by frame with the
// test commands logging what the machine did; the machine's services called directly.
#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "core/spine/game_records.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "core/base/sys_work.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "test_commands.h"

SEQ_SCRIPT(fetch);
SEQ_SCRIPT(waits);
SEQ_SCRIPT(events);
SEQ_SCRIPT(hooks);
SEQ_SCRIPT(bases);
SEQ_LABEL(hooks, two);
SEQ_LABEL(hooks, three);
SEQ_LABEL(hooks, hook);

namespace {

alignas(64) uint8_t area[64 * 1024];
alignas(16) uint8_t program[1024];
SeqContext context;
const uint32_t kMark = 0xEEEE0000u;

void mark() { result_put(kMark); }

SeqHeader* header() { return SeqHeaderOf(&context); }

uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }

void start(const unsigned char* bytes, uint32_t size) {
  memcpy(program, bytes, size);
  SeqInit(&context, program, nullptr, 0, nullptr);
}

// r2-r9 = 0x100 * i (r1 is the hook pc), h24 = 0x40; the log gives the addresses the test
// computes from.
void fetches() {
  start(seq_fetch, seq_fetch_size);
  for (uint32_t i = 2; i <= 9; ++i) context.records[1].r[i] = 0x100 * i;
  header()->w[0] = 0x40;
  result_put(address(program));
  result_put(address(context.records));
  result_put(address(context.globals));
  const void* records[] = {&GameSysWork, &GamePads, &GameOptions, &GameState, &GamePause,
                           &GameBattle};
  for (const void* record : records) result_put(address(record));
  result_put(SeqRunFrame(&context, 0));
  SeqFree(&context, 0);
}

// Frames at the given time step until the program ends; the log gives frame and value.
void waits(uint32_t step) {
  start(seq_waits, seq_waits_size);
  header()->w[kSeqTimeStep] = step;
  for (int frame = 0; frame < 20 && SeqRunFrame(&context, 0) != 0; ++frame) {
  }
  result_put(header()->w[kSeqFrameCount]);
  SeqFree(&context, 0);
  mark();
}

void events() {
  start(seq_events, seq_events_size);
  for (int frame = 0; frame < 4; ++frame) SeqRunFrame(&context, 0);
  mark();
  // Message bits to codes, the last match winning; a message with none still runs.
  const uint32_t messages[] = {0x30, 0x08, 0x98, 0x01};
  for (const uint32_t message : messages) result_put(SeqRunEvent(&context, 7, message));
  result_put(header()->w[kSeqMarker]);  // put back after each event
  result_put(SeqRunMessage(&context, 0, 5));
  header()->w[kSeqScriptFlags] |= kSeqIgnoreEvents;
  result_put(SeqRunMessage(&context, 0, 6));
  mark();
  SeqRunEnd(&context, 0);
  SeqRunStop(&context, 0);
  result_put(header()->w[kSeqMarker]);
  // Without the mask's bits nothing runs.
  header()->w[kSeqEventMask] = kSeqEndEvent;
  result_put(SeqRunEvent(&context, 0, 0x10));
  result_put(header()->w[kSeqEventArgument]);
  header()->w[kSeqScriptFlags] = 0;
  result_put(SeqRunMessage(&context, 0, 9));
  SeqRunStop(&context, 0);
  result_put(header()->w[kSeqEventCode]);
  SeqFree(&context, 0);
  mark();
}

void hooks_and_pause() {
  start(seq_hooks, seq_hooks_size);
  const uint32_t base = address(program);
  context.records[2].r[kSeqPc] = base + seq_hooks_at_two;
  for (uint32_t i = 1; i <= 3; ++i) context.records[i].r[kSeqHookPc] = base + seq_hooks_at_hook;
  result_put(SeqRunFrame(&context, 0));  // thread 3 not running: two live
  mark();
  context.records[3].r[kSeqPc] = base + seq_hooks_at_three;
  context.records[3].r[kSeqHookPc] = 0;
  context.records[2].r[kSeqHookPc] = 0;
  context.records[1].r[kSeqHookPc] = 0;
  context.extensions[2].flags = kSeqRunsInPause;
  context.records[3].r[kSeqPc] = 0;  // held threads count even without a pc
  const int16_t values[] = {0, 8, 15};
  for (uint32_t flag = 0; flag < 2; ++flag) {
    for (const int16_t value : values) {
      GamePause.value = value;
      header()->w[kSeqScriptFlags] = flag;
      result_put(SeqRunFrame(&context, 0));
      mark();
    }
  }
  GamePause.value = 0;
  SeqFree(&context, 0);
}

void bases() {
  start(seq_bases, seq_bases_size);
  context.extensions[1].flags = kSeqAlternateBase;
  context.extensions[1].alternate_base = 0x08901000;
  SeqRunFrame(&context, 0);
  result_put(header()->w[kSeqCurrentBase] == address(program));
  result_put(context.extensions[1].flags);
  result_put(context.extensions[1].saved_base);
  // Swapped in without the alternate bit: swapped out before the first command, the saved
  // base 0 giving the program's.
  context.extensions[1].flags = kSeqAlternateIn;
  context.extensions[1].saved_base = 0;
  header()->w[kSeqCurrentBase] = 0x08902000;
  SeqRunFrame(&context, 0);
  result_put(header()->w[kSeqCurrentBase] == address(program));
  SeqFree(&context, 0);
  mark();
}

void ids() {
  SeqVmInit();
  SeqIds.counter = 254;
  result_put(SeqNewId());
  result_put(SeqNewId());
  SeqIdAdd(1);
  SeqIdAddFront(2);
  SeqIdAdd(2);
  result_put(SeqNewId());  // 1 and 2 listed: 3
  result_put(SeqIdCount());
  SeqIdRemove(2);          // the first match only
  result_put(SeqIdFind(2));
  result_put(SeqIdCount());
  SeqIdRemove(1);
  SeqIdRemove(2);
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  for (uint32_t id = 0; id < 256; ++id) SeqIdAdd(id);
  result_put(SeqIdCount());
  result_put(SeqNewId());  // every id listed: one round, then the id reached
  for (uint32_t id = 0; id < 256; ++id) SeqIdRemove(id);
  result_put(HeapUsedBlocks(&MainHeap) == used);
  // With no room for a node nothing is added.
  static void* filler[4096];
  uint32_t filled = 0;
  while (filled < 4096 && (filler[filled] = HeapAlloc(&MainHeap, 16)) != nullptr) ++filled;
  SeqIdAdd(9);
  SeqIdAddFront(9);
  result_put(SeqIdCount());
  result_put(SeqIdFind(9));
  while (filled > 0) HeapFree(&MainHeap, filler[--filled]);
  mark();
}

// Areas, sizes, initial sps and header words of one context; then the counts it refuses.
void allocation() {
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  SeqProgramHeader* program_header = reinterpret_cast<SeqProgramHeader*>(program);
  program_header->threads = 3;
  program_header->globals = 5;
  program_header->stack = 7;
  SeqInit(&context, program, nullptr, 0, reinterpret_cast<void*>(0x1234));
  const uint32_t records = address(context.records);
  result_put(context.total_words);
  result_put(HeapBlockSize(&MainHeap, context.records));
  result_put(context.flags);
  result_put(context.record_count);
  result_put(address(context.globals) - records);
  result_put(address(context.stacks) - records);
  result_put(address(context.extensions) - records);
  for (uint32_t i = 1; i <= 3; ++i) result_put(context.records[i].r[kSeqSp] - records);
  result_put(context.records[1].r[kSeqPc] - address(program));
  result_put(context.records[2].r[kSeqPc]);
  for (uint32_t w = 11; w < kSeqRecordWords; ++w) {
    const uint32_t word = header()->w[w];
    result_put(word >= records && word < records + 0x1000 ? word - records : word);
  }
  result_put(header()->w[kSeqCurrentBase] == address(program));
  const uint32_t id = header()->w[kSeqScriptId];
  SeqIdAdd(id);
  SeqFree(&context, 0);
  result_put(address(context.records));
  result_put(address(context.program_base));
  result_put(SeqIdFind(id));
  result_put(HeapUsedBlocks(&MainHeap) == used);
  mark();
  const uint32_t counts[][3] = {{0, 0, 0}, {65535, 0, 0}, {1, 65536, 0}, {1, 0, 65536},
                                {65534, 65535, 65535}, {1000, 1000, 1000}, {65534, 0, 0}};
  for (const auto& c : counts) {
    result_put(SeqAlloc(&context, c[0], c[1], c[2]));
    result_put(HeapUsedBlocks(&MainHeap) == used);
  }
  mark();
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SeqVmInit();
  TestCommandsInstall();
  fetches();
  mark();
  waits(256);
  waits(128);
  events();
  hooks_and_pause();
  bases();
  ids();
  allocation();
}
