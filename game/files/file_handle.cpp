/*
 * Sends each handle's reads either to the disc read calls or to the plain sceIo calls, chosen by
 * the device string that FileHandleInit stores. Init comes first, since the reads and
 * FileHandleTerm look at that string; an open then supplies the descriptor. Close, seek, async
 * wait and async poll use the descriptor with sceIo whatever the device.
 */
#include "files/file_handle.h"

#include "files/umd_io.h"
#include "sdk/io.h"
#include "sdk/string.h"

namespace {

constexpr char kDisc[] = "disc0:";
constexpr char kHost[] = "host0:";
constexpr char kMemoryStick[] = "ms0:";

bool on_disc(const FileHandle* handle) { return strncmp(handle->device, kDisc, 6) == 0; }

}  // namespace

extern "C" {

int FileHandleInit(FileHandle* handle, const char* path) {
  const char* device = strncmp(path, kDisc, 6) == 0   ? kDisc
                       : strncmp(path, kHost, 6) == 0 ? kHost
                       : strncmp(path, kMemoryStick, 4) == 0 ? kMemoryStick
                                                             : nullptr;
  // An unknown prefix returns before anything is written, so the handle keeps its old contents.
  if (device == nullptr) return -1;
  strcpy(handle->device, device);
  handle->descriptor = -1;
  // Comparing pointers is enough here, because device was set from kDisc itself.
  if (device == kDisc) UmdIoInit();
  return 1;
}

int FileHandleOpen(int32_t* descriptor, const char* path, int flags) {
  if (strncmp(path, kDisc, 6) != 0) return -1;
  *descriptor = UmdIoOpen(path, flags, 0);
  return 1;
}

int FileHandleClose(FileHandle* handle) {
  if (handle->descriptor < 0) return -1;
  return sceIoClose(handle->descriptor);
}

int FileHandleTerm(FileHandle* handle) {
  if (on_disc(handle)) UmdIoTerm();
  return 1;
}

int FileHandleRead(FileHandle* handle, void* buffer, SceSize size) {
  if (on_disc(handle)) return UmdIoReadSync(handle->descriptor, buffer, size);
  return sceIoRead(handle->descriptor, buffer, size);
}

int FileHandleReadCb(FileHandle* handle, void* buffer, SceSize size) {
  if (on_disc(handle)) return UmdIoRead(handle->descriptor, buffer, size);
  long long done = 0;
  if (sceIoReadAsync(handle->descriptor, buffer, size) < 0) return -1;
  // The read is started asynchronously so that this wait can run the thread's callbacks; the byte
  // count or error arrives in done.
  sceIoWaitAsyncCB(handle->descriptor, &done);
  return static_cast<int>(done);
}

int FileHandleReadAsync(FileHandle* handle, void* buffer, SceSize size) {
  if (on_disc(handle)) return UmdIoReadAsyncStart(handle->descriptor, buffer, size);
  return sceIoReadAsync(handle->descriptor, buffer, size);
}

long long FileSeek(FileHandle* handle, long long position, int whence) {
  return sceIoLseek(handle->descriptor, position, whence);
}

int FileHandleWaitAsync(FileHandle* handle, long long* result) {
  return sceIoWaitAsync(handle->descriptor, result);
}

int FileHandlePollAsync(FileHandle* handle, long long* result) {
  return sceIoPollAsync(handle->descriptor, result);
}

}  // extern "C"
