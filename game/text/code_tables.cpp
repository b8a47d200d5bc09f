#include "text/code_tables.h"

#include "core/base/heap.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/fpack.h"
#include "sdk/fatal.h"
#include "sdk/thread.h"
#include "text/text_codes.h"

namespace {

constexpr const char* kCodePack = "fpack/cmn/1000.fpk";
constexpr const char* kJisToUcsPath = "cmn/jis2ucs.bin";
constexpr const char* kUcsToJisPath = "cmn/ucs2jis.bin";
constexpr SceUInt kPollMicroseconds = 20000;
constexpr uint32_t kResidentMode = 0;

// A table shorter than its 65536 entries would be read past its block: it stops the game as a
// missing one does.
uint16_t* load_table(const char* path) {
  void* table = FileLoadSys(path);
  if (table == nullptr) sdk_fatal_message("code table %s: missing", path);
  const uint32_t size = FileLastSize();
  if (size < kCodeTableBytes) sdk_fatal_message("code table %s: %u bytes", path, static_cast<unsigned>(size));
  return static_cast<uint16_t*>(table);
}

void free_table(uint16_t*& table) {
  if (table != nullptr) HeapFree(&SysHeap, table);
  table = nullptr;
}

}  // namespace

extern "C" {

int CodeLoadTables(void) {
  FpackReadStart(kCodePack, kResidentMode);
  while (FpackReadPoll() == 0) sceKernelDelayThreadCB(kPollMicroseconds);
  const int pack = FpackReadFinish(kBootPackTag);
  GameCodeTables.jis_to_ucs = load_table(kJisToUcsPath);
  GameCodeTables.ucs_to_jis = load_table(kUcsToJisPath);
  // -1 (nothing opened) would close every open pack.
  if (pack > 0) FpackClose(pack);
  return 1;
}

void CodeFreeTables(void) {
  free_table(GameCodeTables.jis_to_ucs);
  free_table(GameCodeTables.ucs_to_jis);
}

}  // extern "C"
