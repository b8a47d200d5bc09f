/*
 * Finds whole files by path in the open packs, then the file data bank, then the device that
 * GameFileSource names. A size of 0 means "not here" along the chain and passes the search on. The
 * load calls ask for the size, allocate a block and read into it, leaving the size in
 * GameFileLastSize. Host and flash files are opened once per call, while disc reads are retried
 * around the drive and power state, using the disc-ready bit in GameSysWork.sys_flags that
 * UmdCheckReady and the drive callback both update.
 */
#include "files/file_access.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/umd_io.h"
#include "sdk/format.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/umd.h"

GAME_PIN(FILE_SOURCE) int16_t GameFileSource;
uint32_t GameFileLastSize;

const char kDiscRoot[] = "disc0:/PSP_GAME/USRDIR/";

namespace {

constexpr int kFileMode = 0777;
constexpr uint32_t kPathBytes = 256;
constexpr SceUInt kOpenSettleMicroseconds = 20000;
constexpr SceUInt kPowerWaitMicroseconds = 16000;
constexpr int kMissingFile = static_cast<int>(0x80010002);

// Polls every 16 ms with the CB form of the delay, which lets this thread's pending callbacks run
// during the wait.
void wait_power_idle() {
  while (UmdIoPowerEventRunning()) sceKernelDelayThreadCB(kPowerWaitMicroseconds);
}

// The plain device reads of the host and flash sources: "PREFIX" + path.
struct DeviceFile {
  // Negative when the open failed; size() then gives 0 and the destructor closes nothing.
  SceUID fd;
  explicit DeviceFile(const char* prefix, const char* path) {
    char full[kPathBytes];
    snprintf(full, sizeof full, "%s%s", prefix, path);
    fd = sceIoOpen(full, SCE_O_RDONLY, kFileMode);
  }
  ~DeviceFile() {
    if (fd >= 0) sceIoClose(fd);
  }
  // Leaves the file position at the end, so a reader must seek back before it reads.
  uint32_t size() { return fd < 0 ? 0 : static_cast<uint32_t>(sceIoLseek(fd, 0, SCE_SEEK_END)); }
};

uint32_t device_size(const char* prefix, const char* path) {
  DeviceFile file(prefix, path);
  return file.size();
}

uint32_t device_read(const char* prefix, const char* path, void* buffer) {
  DeviceFile file(prefix, path);
  const uint32_t size = file.size();
  if (file.fd < 0) return 0;
  sceIoLseek(file.fd, 0, SCE_SEEK_SET);
  const int read = sceIoRead(file.fd, buffer, size);
  // Written back so that hardware reading main memory directly finds the loaded bytes and not
  // stale ones.
  sceKernelDcacheWritebackAll();
  return read < 0 ? 0 : static_cast<uint32_t>(read);
}

uint32_t device_read_at(const char* prefix, const char* path, void* buffer, uint32_t offset,
                        uint32_t size) {
  DeviceFile file(prefix, path);
  if (file.fd < 0) return 0;
  sceIoLseek(file.fd, offset, SCE_SEEK_SET);
  const int read = sceIoRead(file.fd, buffer, size);
  sceKernelDcacheWritebackAll();
  return read < 0 ? 0 : static_cast<uint32_t>(read);
}

constexpr char kHostData[] = "host0:data/";
constexpr char kFlash[] = "prfat0:";

// Only the low four bits of the mode choose the allocator, so kFileLoadPadded may be set beside
// them; values without a case fall to the plain heap.
void* allocate(uint32_t mode, uint32_t size) {
  switch (mode & kFileLoadModeMask) {
    case kFileLoadVram:
      return SysVramAlloc(size);
    case kFileLoadTop:
      return HeapAllocTop(&MainHeap, size);
    case kFileLoadAligned:
      return HeapAllocAligned(&MainHeap, size);
    default:
      return HeapAlloc(&MainHeap, size);
  }
}

// A null heap is video memory.
void* load_into(const char* path, Heap* heap, uint32_t mode) {
  // An empty file and a missing one both give size 0 and so a null block. The size is recorded
  // before the allocation, so it is set even when that fails.
  const uint32_t size = FileSize(path);
  GameFileLastSize = size;
  if (size == 0) return nullptr;
  void* block = heap == nullptr        ? SysVramAlloc(size)
                : heap == &MainHeap ? allocate(mode, size)
                                    : HeapAlloc(heap, size);
  if (block == nullptr) return nullptr;
  FileRead(path, block);
  return block;
}

}  // namespace

extern "C" {

void DiscDataPath(char* out, const char* path) {
  snprintf(out, kPathBytes, "%sdata/%s", kDiscRoot, path);
}

void FileSetSource(int16_t source) { GameFileSource = source; }

// Must search in the same order as FileRead: callers size a buffer with this and fill it with
// that, and a different order could pick a larger copy of the file.
uint32_t FileSize(const char* path) {
  uint32_t size = FpackMemberSize(path);
  if (size != 0) return size;
  size = FdbSize(path);
  if (size != 0) return size;
  switch (GameFileSource) {
    case kFileSourceFlash:
      return FlashFileSize(path);
    case kFileSourceDisc:
      return DiscFileSize(path);
    case kFileSourceHost:
      return HostFileSize(path);
    default:
      return 0;
  }
}

uint32_t FileRead(const char* path, void* buffer) {
  uint32_t size = FpackReadMember(path, buffer);
  if (size != 0) return size;
  size = FdbRead(path, buffer);
  if (size != 0) return size;
  switch (GameFileSource) {
    case kFileSourceFlash:
      return FlashFileRead(path, buffer);
    case kFileSourceDisc:
      return DiscFileRead(path, buffer);
    case kFileSourceHost:
      return HostFileRead(path, buffer);
    default:
      return 0;
  }
}

// The disc has no read at an offset here: its branch goes to the flash device as built.
uint32_t FileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size) {
  // Packs are not asked for partial reads; the bank comes first here.
  const uint32_t read = FdbReadAt(path, buffer, offset, size);
  if (read != 0) return read;
  switch (GameFileSource) {
    case kFileSourceDisc:
    case kFileSourceFlash:
      return FlashFileReadAt(path, buffer, offset, size);
    case kFileSourceHost:
      return HostFileReadAt(path, buffer, offset, size);
    default:
      return 0;
  }
}

void* FileLoad(const char* path, uint32_t mode, uint32_t extra) {
  // With no source chosen nothing is loaded, even if a pack or the bank holds the file.
  if (GameFileSource == kFileSourceNone) return nullptr;
  const uint32_t size = FileSize(path);
  GameFileLastSize = size;
  if (size == 0) return nullptr;
  uint32_t block_size = size;
  if ((mode & kFileLoadPadded) != 0) {
    // For size 10 and extra 8, GameFileLastSize becomes 12 and the block 20 bytes. The recorded
    // size leaves out the extra bytes, and the added bytes are not cleared here.
    GameFileLastSize = (size + 3) & ~3u;
    block_size = GameFileLastSize + extra;
  }
  void* block = allocate(mode, block_size);
  if (block == nullptr) return nullptr;
  FileRead(path, block);
  return block;
}

void* FileLoadHeap(const char* path) { return load_into(path, &MainHeap, kFileLoadHeap); }
void* FileLoadSys(const char* path) { return load_into(path, &SysHeap, kFileLoadHeap); }
void* FileLoadVram(const char* path) { return load_into(path, nullptr, kFileLoadVram); }
uint32_t FileLastSize(void) { return GameFileLastSize; }

// Final errors give 0 at once; others are retried while the drive may still come.
uint32_t DiscFileSize(const char* path) {
  char full[kPathBytes];
  DiscDataPath(full, path);
  SceIoStat status;
  const int result = UmdIoRetrying("size", [&] { return sceIoGetstat(full, &status); });
  return result < 0 ? 0 : static_cast<uint32_t>(status.size);
}

uint32_t DiscFileRead(const char* path, void* buffer) { return DiscFileReadRetry(path, buffer); }

// A missing file is 0 at once; other failures are retried while the drive may still come.
uint32_t DiscFileReadRetry(const char* path, void* buffer) {
  char full[kPathBytes];
  DiscDataPath(full, path);
  // Kept outside the loop, so failed opens and failed reads draw on one shared count of retries.
  int left = kUmdIoRetriesWhileReady;
  for (;;) {
    UmdCheckReady();
    // When the drive is not ready no open is tried, and the -1 sends this pass through the retry
    // below like a failed open.
    SceUID fd = -1;
    if ((GameSysWork.sys_flags & kSysFlagDiscReady) != 0) {
      fd = sceIoOpen(full, SCE_O_RDONLY, kFileMode);
      sceKernelDelayThreadCB(kOpenSettleMicroseconds);
    }
    wait_power_idle();
    if (fd == kMissingFile) return 0;
    if (fd < 0) {
      if (UmdIoRetry("open", fd, &left) == 0) return 0;
      continue;
    }
    wait_power_idle();
    const long long size = sceIoLseek(fd, 0, SCE_SEEK_END);
    sceIoLseek(fd, 0, SCE_SEEK_SET);
    const int read = sceIoRead(fd, buffer, static_cast<SceSize>(size));
    // Closed before the result is judged, so a retry can open the file afresh without leaking the
    // descriptor.
    sceIoClose(fd);
    // A short read counts as a failure: the next pass reads the file again from its start.
    if (read >= 0 && read == size) {
      sceKernelDcacheWritebackAll();
      return static_cast<uint32_t>(size);
    }
    if (UmdIoRetry("read", read, &left) == 0) return 0;
  }
}

uint32_t HostFileSize(const char* path) { return device_size(kHostData, path); }
uint32_t HostFileRead(const char* path, void* buffer) { return device_read(kHostData, path, buffer); }
uint32_t HostFileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size) {
  return device_read_at(kHostData, path, buffer, offset, size);
}
uint32_t FlashFileSize(const char* path) { return device_size(kFlash, path); }
uint32_t FlashFileRead(const char* path, void* buffer) { return device_read(kFlash, path, buffer); }
uint32_t FlashFileReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size) {
  return device_read_at(kFlash, path, buffer, offset, size);
}

// The answer is the disc-ready bit, not the return value, which is 1 either way.
int UmdCheckReady(void) {
  if (sceUmdCheckMedium() != 0 && (sceUmdGetDriveStat() & SCE_UMD_READY) != 0) {
    GameSysWork.sys_flags |= kSysFlagDiscReady;
  } else {
    GameSysWork.sys_flags &= ~kSysFlagDiscReady;
  }
  return 1;
}

int UmdDriveCallback(int, int state, void*) {
  if ((state & (SCE_UMD_NOT_PRESENT | SCE_UMD_CHANGED | SCE_UMD_INITING)) != 0) {
    GameSysWork.sys_flags &= ~kSysFlagDiscReady;
  }
  // Tested after the clearing above, so a state that carries both a change and readiness ends with
  // the bit set.
  if ((state & SCE_UMD_READY) != 0) GameSysWork.sys_flags |= kSysFlagDiscReady;
  return 0;
}

}  // extern "C"
