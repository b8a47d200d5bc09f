/*
 * Reads whole packs in the background and puts them into the file bank. FpackInitDisc must run
 * first, as it loads the sector list that says where each pack lies. FpackReadStart fills
 * GameFpackRead and starts FpackReadThread, which reads the installed copy or the raw disc;
 * FpackReadPoll tells when it is done, and FpackReadFinish banks and opens the image. There is one
 * record, so only one read runs at a time.
 */
#include "files/pack_reader.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/installed_copy.h"
#include "files/umd_io.h"
#include "sdk/fatal.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/umd.h"

GAME_PIN(FPACK_READ) FpackAsyncRead GameFpackRead;
GAME_PIN(INSTALLED_USE) uint32_t GameInstalledUse;

namespace {

constexpr SceUInt kRetryMicroseconds = 1333000;
constexpr SceUInt kFpackPollMicroseconds = 20000;
constexpr int kReaderStack = 3072;
constexpr SceUInt kReaderAttributes = 0x200000;
constexpr int kRawDiscMode = 0666;
constexpr uint32_t kPackSlots = 32;
constexpr uint32_t kBankEntries = 64;
constexpr uint32_t kBankBytes = 0x80000;
constexpr uint32_t kRequestEntries = 16;
// A pack larger than user memory cannot be real.
constexpr int64_t kLargestPack = 24 << 20;
constexpr char kSectorListName[] = "fpack/sector.lst";
constexpr uint32_t kInstalledFlagSet = 1;
constexpr uint32_t kInstalledFlagUnavailable = 0xFFFFFFFFu;  // -1
constexpr uint32_t kInstalledFlagBroken = 0xFFFFFFFEu;       // -2

// One try: 1 with a block the caller must free, or 0 with nothing left allocated. Without a size
// or a descriptor `read` stays at -1, and the try fails like a read error.
int read_sector_list_once(void** block, uint32_t* size) {
  char path[256];
  DiscDataPath(path, kSectorListName);
  UmdIoInit();
  const SceUID fd = UmdIoOpen(path, SCE_O_RDONLY, 0);
  *size = DiscFileSize(kSectorListName);
  *block = nullptr;
  int read = -1;
  if (*size != 0 && fd >= 0) {
    *block = HeapAllocTop(&MainHeap, *size);
    if (*block == nullptr) sdk_fatal_message("sector.lst: no room for %u bytes", *size);
    read = UmdIoRead(fd, *block, *size);
  }
  if (fd >= 0) sceIoClose(fd);
  UmdIoTerm();
  if (read >= 0 && static_cast<uint32_t>(read) == *size) return 1;
  if (*block != nullptr) HeapFree(&MainHeap, *block);
  return 0;
}

// One attempt of the reader on the raw disc; the reason it failed, or null.
const char* read_pack_once(const FpackAsyncRead& job, int64_t position, int64_t bytes) {
  const SceUID fd = UmdIoOpen("umd0:", SCE_O_RDONLY, kRawDiscMode);
  if (fd < 0) return "the disc does not open";
  if (sceIoLseek(fd, position, SCE_SEEK_SET) < 0) {
    sceIoClose(fd);
    return "seek failed";
  }
  // The raw disc is read in sectors, so the size is rounded up: 5000 bytes need (5000 + 2047) /
  // 2048 = 3 sectors and a block of 6144. byte_size keeps the 5000 that the checksum and the bank
  // go by.
  const int64_t sectors = (bytes + kDiscSectorBytes - 1) / kDiscSectorBytes;
  GameFpackRead.byte_size = static_cast<int32_t>(bytes);
  GameFpackRead.read_size = static_cast<int32_t>(sectors);
  GameFpackRead.state = kFpackReadReading;
  void* buffer = HeapAllocTop(&MainHeap, static_cast<uint32_t>(sectors * kDiscSectorBytes));
  if (buffer == nullptr) {
    sdk_fatal_message("pack %s: no room for %d bytes", job.name, static_cast<int>(bytes));
  }
  const int read = UmdIoRead(fd, buffer, static_cast<SceSize>(sectors));
  sceIoClose(fd);
  const char* reason = nullptr;
  const FpackHeader* pack = static_cast<const FpackHeader*>(buffer);
  if (read < 0) {
    reason = "read failed";
  } else if (read != sectors) {
    reason = "short read";
  } else if (bytes < kFpackHeaderBytes || pack->checksum == 0 ||
             FpackChecksum(pack, static_cast<uint32_t>(bytes)) !=
                 static_cast<int32_t>(pack->checksum)) {
    reason = "bad checksum";
  }
  // The next try allocates a block of its own, so a failed one must give its block back.
  if (reason != nullptr) {
    HeapFree(&MainHeap, buffer);
    return reason;
  }
  GameFpackRead.buffer = buffer;
  return nullptr;
}

// The reader's end: the buffer and sizes are written, then the state, then done.
void finish_read() {
  GameFpackRead.state = kFpackReadFinished;
  // FpackReadPoll looks at this word alone; once it is set, the other side may take the buffer.
  GameFpackRead.done = 1;
  GameSysWork.sys_flags &= ~kSysFlagPackRead;
  // Does not come back: the thread ends here.
  sceKernelExitDeleteThread(0);
}

}  // namespace

extern "C" {

void FpackInitDisc(int16_t source) {
  FileSetSource(source);
  SectorListClear();
  sceUmdWaitDriveStatCB(SCE_UMD_PRESENT, 0);
  sceUmdActivate(1, "disc0:");
  sceUmdRegisterUMDCallBack(sceKernelCreateCallback("UMD_Drive_Check", UmdDriveCallback, nullptr));
  void* block = nullptr;
  uint32_t size = 0;
  // Three tries, with a pause of 1.333 seconds after the first and the second; a third failure is
  // fatal.
  for (uint32_t attempt = 1; read_sector_list_once(&block, &size) == 0; ++attempt) {
    if (attempt == kFpackReadAttempts) sdk_fatal_message("sector.lst: not readable");
    sceKernelDelayThreadCB(kRetryMicroseconds);
  }
  SectorListLoad(block, size);
  // The block goes right after the parse, so the sector list must not keep pointers into it.
  HeapFree(&MainHeap, block);
  FpackTableInit(kPackSlots);
  FdbInit(kBankEntries);
  FdbSetMemory(nullptr, kBankBytes);
  FdbRequestInit(kRequestEntries);
}

// Returns 1 when an earlier read is still running, and `name` is then not taken up; otherwise 0.
int FpackReadStart(const char* name, uint32_t mode) {
  if (GameFpackRead.state == kFpackReadStarted || GameFpackRead.state == kFpackReadReading) {
    return 1;
  }
  GameFpackRead.result = -1;
  // A banked pack needs no thread: done at 1 with read_size 0 makes FpackReadFinish skip the
  // banking and return the index. If the open gives -1, the pack is read as if it were not banked.
  if (FdbFind(name) != nullptr) {
    const int index = FpackOpen(name, 0);
    if (index != -1) {
      GameFpackRead.result = index;
      GameFpackRead.state = kFpackReadFinished;
      GameFpackRead.done = 1;
      GameFpackRead.read_size = 0;
      GameFpackRead.buffer = nullptr;
      return 0;
    }
  }
  GameFpackRead.state = kFpackReadStarted;
  GameFpackRead.done = 0;
  GameFpackRead.descriptor = -1;
  GameFpackRead.mode = mode;
  NameStore(GameFpackRead.name, name, sizeof GameFpackRead.name - 1);
  GameFpackRead.buffer = nullptr;
  UmdIoInit();
  // On the PSP a larger number is a lower priority, so the reader gets its time while the caller
  // sleeps, as FpackReadSync does between polls.
  const SceUID thread =
      sceKernelCreateThread("FPACK_READ", FpackReadThread, sceKernelGetThreadCurrentPriority() + 1,
                            kReaderStack, kReaderAttributes, nullptr);
  if (thread < 0) sdk_fatal_message("pack %s: no reader thread", name);
  GameFpackRead.thread = thread;
  // The start copies the record for the new thread, so the name must be in place before this call.
  sceKernelStartThread(thread, sizeof GameFpackRead, &GameFpackRead);
  return 0;
}

// The thread works from its copy of the record and writes its results into the record.
int FpackReadThread(SceSize, void* argp) {
  const FpackAsyncRead& job = *static_cast<const FpackAsyncRead*>(argp);
  char path[256];
  DiscDataPath(path, job.name);
  GameFpackRead.done = 0;
  if (OptionsGetWord() == kInstalledFlagSet && GameInstalledUse == 1) {
    GameSysWork.sys_flags |= kSysFlagPackRead;
    // Not retried: a failure turns the installed flag away from 1, so later reads take the disc.
    const int result = InstalledFileRead(job);
    // The codes cross over: result -2 is stored as -1, and -1 as -2. Either way the read ends as
    // finished with sizes of 0, and FpackReadFinish returns the -1 that FpackReadStart put into
    // result.
    if (result == -2) OptionsSetWord(kInstalledFlagUnavailable);
    if (result == -1) OptionsSetWord(kInstalledFlagBroken);
    finish_read();
    return 0;
  }
  int64_t position = 0;
  int32_t listed_size = 0;
  if (SectorListFind(path, &position, &listed_size) == 0) {
    sdk_fatal_message("pack %s: not in sector.lst", job.name);
  }
  // Goes through unsigned, so a listed -1 becomes 4294967295 and is refused; as a negative number
  // it would pass the upper limit.
  const int64_t bytes = static_cast<uint32_t>(listed_size);
  if (bytes == 0 || bytes > kLargestPack) {
    sdk_fatal_message("pack %s: impossible size %u", job.name, static_cast<unsigned>(listed_size));
  }
  for (uint32_t attempt = 1;; ++attempt) {
    GameSysWork.sys_flags |= kSysFlagPackRead;
    const char* reason = read_pack_once(job, position, bytes);
    if (reason == nullptr) break;
    // Down during the pause and up again for the next try; after a good read it stays up until
    // finish_read.
    GameSysWork.sys_flags &= ~kSysFlagPackRead;
    if (attempt == kFpackReadAttempts) sdk_fatal_message("pack %s: %s", job.name, reason);
    sceKernelDelayThreadCB(kRetryMicroseconds);
  }
  finish_read();
  return 0;
}

int FpackReadPoll(void) {
  if (GameFpackRead.done == 0) return 0;
  // Runs on each poll that finds the read done, so stop polling at the first 1 and go on to
  // FpackReadFinish, which clears done.
  UmdIoTerm();
  return 1;
}

int FpackReadSync(const char* name, uint32_t mode, uint32_t tag) {
  FpackReadStart(name, mode);
  while (FpackReadPoll() == 0) sceKernelDelayThreadCB(kFpackPollMicroseconds);
  return FpackReadFinish(tag);
}

// Hands the reader's block to the bank and opens the pack from there. When no data was read,
// `result` is returned as it stands: the index of a bank hit, or -1 after a failed installed read.
int FpackReadFinish(uint32_t tag) {
  if (GameFpackRead.done == 1 && GameFpackRead.read_size > 0) {
    const uint32_t bytes = static_cast<uint32_t>(GameFpackRead.byte_size);
    if (tag == kFpackTagDefault) {
      FdbAddDefault(GameFpackRead.name, GameFpackRead.buffer, bytes);
    } else {
      FdbAdd(GameFpackRead.name, GameFpackRead.buffer, bytes, tag);
    }
    GameFpackRead.result = FpackOpen(GameFpackRead.name, GameFpackRead.mode | kFpackReaderMode);
  }
  // Cleared so that a second call does not bank the same block again.
  GameFpackRead.done = 0;
  return GameFpackRead.result;
}

int InstalledUseGet(void) { return static_cast<int>(GameInstalledUse); }
void InstalledUseSet(int flag) { GameInstalledUse = static_cast<uint32_t>(flag); }

}  // extern "C"
