/*
 * Runs the loading part of start-up. GameBoot reads the common packs, code tables and attachment
 * names, then starts a thread that loads the sound and network modules while GameBootWait keeps
 * frames running. The two meet in GameBootWords: the thread sets first_read_done last, and the
 * wait ends on it. Only then does the boot script run, followed by sound set-up and the release of
 * the boot packs and of models without kResKeep.
 */
#include "files/game_boot.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "network/module_loads.h"
#include "render3d/model/model_instance.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/codec_modules.h"
#include "sound/sound_manager.h"
#include "text/code_tables.h"
#include "ui2d/draw2d.h"

GAME_PIN(MODEL_TABLE_WORDS) uint32_t GameModelTableWords[2];
void* AttachNameTable;
void* AttachMatNameTable;
uint32_t AttachNameTableSize;
uint32_t AttachMatNameTableSize;

namespace {

constexpr SceUInt kSkipMicroseconds = 1333000;
constexpr int kFirstReadPriority = 40;
constexpr int kFirstReadStack = 0x800;

constexpr const char* kCommonPacks[] = {"fpack/cmn/sys.fpk", "fpack/2d/cmn/0000.fpk",
                                        "fpack/cmn/0000.fpk", "fpack/eft/cmn/0000.fpk"};

// Group -1 stands for any group, so kResKeep alone holds a resource back here.
void release_unkept(uint32_t mask) { ResReleaseByType(mask, kResKeep, -1); }

// A table already loaded is kept. The size belongs to the latest load, so it must be read before
// another file is loaded.
void load_table(void** table, uint32_t* size, const char* path) {
  if (*table != nullptr) return;
  *table = FileLoadSys(path);
  *size = *table != nullptr ? FileLastSize() : 0;
}

void free_table(void** table, uint32_t* size) {
  if (*table != nullptr) HeapFree(&SysHeap, *table);
  *table = nullptr;
  *size = 0;
}

// The boot script runs frames until its id leaves the script-id list; a boot script that
// does not start skips the wait.
void run_boot_script() {
  auto* work = static_cast<SeqPlainTask*>(SeqStartPlain("cmn/boot", 0, 0));
  if (work == nullptr) return;
  // The id is taken before the first step, because the loop below waits on it alone and no longer
  // touches the task.
  const uint32_t id = SeqHeaderOf(&work->context)->w[kSeqScriptId];
  SeqIdAddFront(id);
  TaskStep(work);
  while (SeqIdFind(id) != 0) {
    TaskRunAll();
    FdbServiceFrame();
    SysFrameBegin();
    SysFrameFlush();
    SysFrameEnd();
  }
}

}  // namespace

extern "C" {

int GameLoadPackSync(const char* path) {
  FpackReadSync(path, 1, kBootPackTag);
  return 1;
}

int GameBoot(int skip) {
  GameModelTableWords[0] = 0;
  GameModelTableWords[1] = 0;
  for (const char* pack : kCommonPacks) GameLoadPackSync(pack);
  CodeLoadTables();
  AttachNamesLoad();
  // Both words are set before the thread starts: it reads the skip word, and a done word left at 1
  // by an earlier boot would end the wait at once.
  GameBootWords.first_read_done = 0;
  GameBootWords.first_read_skip = static_cast<uint32_t>(skip);
  const SceUID thread = sceKernelCreateThread("first_read", FirstReadThread, kFirstReadPriority,
                                              kFirstReadStack, 0, nullptr);
  sceKernelStartThread(thread, 0, nullptr);
  SysLoadBegin();
  GameBootWait(0);
  GameBattle.battle_flags |= kBattleBootBit;
  // GameBootWait has ended the first load phase with SysLoadEnd; this one covers the script and
  // the sound and ends at the bottom.
  SysLoadBegin();
  run_boot_script();
  SndInit(1, -1, -1, 1);
  SndBootLoad();
  FpackClose(static_cast<int>(GameBootWords.pack_handles[0]));
  FpackClose(static_cast<int>(GameBootWords.pack_handles[1]));
  FdbRelease(kBootPackTag, 0);
  FdbCompact();
  MdlLoadRotationTable();
  GameBattle.battle_flags &= ~uint32_t{kBattleBootBit};
  release_unkept(kResModel);
  release_unkept(kResFindOnly);
  SysLoadEnd();
  return 0;
}

int FirstReadThread(SceSize, void*) {
  if (GameBootWords.first_read_skip != 0) {
    sceKernelDelayThreadCB(kSkipMicroseconds);
  } else {
    SndLoadCodecModules();
    SysLoadNetModules();
    SysLoadAdhocModule();
  }
  // Both branches come here, so a skipped load also ends the wait, after about 1.33 seconds.
  GameBootWords.first_read_done = 1;
  sceKernelExitDeleteThread(1);
  return 0;
}

void GameBootWait(int) {
  while (GameSysWork.main_loop_word >= 0) {
    PadUpdate();
    if (GameBootWords.first_read_done == 1) {
      GameSysWork.main_loop_word = -1;
      break;
    }
    TaskRunAll();
    SysFrameBegin();
    TaskBroadcast(kTaskWaitFrame);
    TaskBroadcast(kTaskWaitDraw);
    SysFrameFlush();
    Draw2dReset();
    SysFrameEnd();
  }
  while (TaskCount() >= 2) TaskRunAll();
  // The loop above stops at one task or none; this round still runs the one that may be left.
  TaskRunAll();
  SysLoadEnd();
  release_unkept(kResTypeBits);
}

void AttachNamesLoad(void) {
  load_table(&AttachNameTable, &AttachNameTableSize, "cmn/attach_name.atn");
  load_table(&AttachMatNameTable, &AttachMatNameTableSize, "cmn/attach_mat_name.atn");
}

void AttachNamesFree(void) {
  free_table(&AttachNameTable, &AttachNameTableSize);
  free_table(&AttachMatNameTable, &AttachMatNameTableSize);
}

}  // extern "C"
