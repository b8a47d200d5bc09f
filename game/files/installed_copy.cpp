/*
 * Reads a pack from a memory-stick folder in place of the disc. InstalledFileRead, called on the
 * pack reader's thread, asks InstallCheckFolder whether the folder opens, loads the whole file
 * into the top of the main heap and checks it. The results go into GameFpackRead, where
 * FpackReadFinish picks them up. A read_size above 0 there means an image to take, so each failure
 * leaves the sizes at 0.
 */
#include "files/installed_copy.h"

#include "core/base/heap.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "sdk/format.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr char kSaveFolder[] = "ms0:PSP/SAVEDATA";
constexpr char kInstallName[] = "QXRV52804QRN7";
constexpr uint32_t kErrorNoEntry = 0x80020321;
constexpr int kAsyncOpenMode = 511;
constexpr uint32_t kPathBytes = 256;
// A pack larger than user memory cannot be real.
constexpr int64_t kLargestCopy = 24 << 20;

void folder_path(char* out) { snprintf(out, kPathBytes, "%s/%s", kSaveFolder, kInstallName); }

// Only the part behind the folder is turned to upper case. It begins at 16 + 1 + 13 + 1 = 31, so
// "fpack/cmn/sys.fpk" ends the path as "FPACK/CMN/SYS.FPK".
void copy_path(char* out, const char* name) {
  snprintf(out, kPathBytes, "%s/%s/%s", kSaveFolder, kInstallName, name);
  for (char* at = out + strlen(kSaveFolder) + 1 + strlen(kInstallName) + 1; *at != '\0'; ++at) {
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
  }
}

void clear_sizes() {
  GameFpackRead.read_size = 0;
  GameFpackRead.byte_size = 0;
}

}  // namespace

extern "C" {

int InstallCheckFolder(int how) {
  char path[kPathBytes];
  folder_path(path);
  SceUID fd = -1;
  if (how == 0) {
    fd = sceIoDopen(path);
    if (fd >= 0) sceIoDclose(fd);
  } else if (how == 1) {
    fd = sceIoOpenAsync(path, SCE_O_RDONLY, kAsyncOpenMode);
    if (fd >= 0) {
      long long result = 0;
      sceIoWaitAsyncCB(fd, &result);
      sceIoClose(fd);
      sceKernelDcacheWritebackAll();
    }
  } else {
    return kInstallFolderUnknown;
  }
  if (fd >= 0) return kInstallFolderPresent;
  return static_cast<uint32_t>(fd) == kErrorNoEntry ? kInstallFolderMissing : kInstallFolderUnknown;
}

int InstalledFileRead(const FpackAsyncRead& job) {
  // A copy that cannot be read leaves no data: the sizes of an earlier read would make the
  // finish take an image that is not there.
  clear_sizes();
  if (InstallCheckFolder(0) != kInstallFolderPresent) return -2;
  char path[kPathBytes];
  copy_path(path, job.name);
  const SceUID fd = sceIoOpen(path, SCE_O_RDONLY, 0);
  if (fd < 0) return -1;
  const long long size = sceIoLseek(fd, 0, SCE_SEEK_END);
  if (size < 0 || sceIoLseek(fd, 0, SCE_SEEK_SET) != 0 || size > kLargestCopy) {
    sceIoClose(fd);
    return -1;
  }
  // Both sizes are in bytes here, while the disc read puts sectors into read_size; FpackReadFinish
  // only tests that one for being above 0.
  GameFpackRead.read_size = static_cast<int32_t>(size);
  GameFpackRead.byte_size = static_cast<int32_t>(size);
  GameFpackRead.state = kFpackReadReading;
  void* buffer = size > 0 ? HeapAllocTop(&MainHeap, static_cast<uint32_t>(size)) : nullptr;
  if (buffer == nullptr) {
    sceIoClose(fd);
    clear_sizes();
    return -2;
  }
  // Starts at -1, so a read that cannot be started counts as failed (-2) and not as short (-1).
  long long read = -1;
  if (sceIoReadAsync(fd, buffer, static_cast<SceSize>(size)) >= 0) sceIoWaitAsyncCB(fd, &read);
  sceIoClose(fd);
  const auto* pack = static_cast<const FpackHeader*>(buffer);
  int result = 1;
  if (read != size) {
    result = read < 0 ? -2 : -1;
  } else if (size < kFpackHeaderBytes || pack->checksum == 0 ||
             FpackChecksum(pack, static_cast<uint32_t>(size)) != static_cast<int32_t>(pack->checksum)) {
    result = -1;
  }
  if (result != 1) {
    HeapFree(&MainHeap, buffer);
    clear_sizes();
    return result;
  }
  // Set only for a checked image; until here the block is this function's own to free.
  GameFpackRead.buffer = buffer;
  return 1;
}

}  // extern "C"
