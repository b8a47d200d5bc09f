// The installed copy of the game's packs in the memory-stick folder "QXRV52804QRN7".
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FpackAsyncRead;

enum : uint32_t { kInstallFolderPresent = 2, kInstallFolderMissing = 0, kInstallFolderUnknown = 1 };

// 2 when the installed copy's folder exists, 0 when its open fails with "no such entry", 1
// on any other failure. `how` 0 opens it as a folder, 1 as a file asynchronously.
int InstallCheckFolder(int how);
// Reads the installed copy of the reader's pack into a heap-top block (the record's buffer,
// sizes and state as the disc read leaves them): 1 read and checked, -2 the folder missing, a
// failed allocation or read, -1 an open failure, a bad size, a short read or a bad checksum.
int InstalledFileRead(const FpackAsyncRead& job);

SDK_EXTERN_C_END
