/* The game's .fpk packs and the disc index fpack/sector.lst, as the game reads them and the
   host's pack reader and writer make them (little-endian). A pack: the 16-byte header, `count`
   48-byte entries from the directory offset (16 in a file), then the members' stored bytes.
   Opening a pack turns its directory offset and the entries' data offsets into addresses. */
#ifndef SHARED_FPACK_FORMAT_H
#define SHARED_FPACK_FORMAT_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kFpackHeaderBytes = 16,
  kFpackEntryBytes = 48,
  kFpackNameBytes = 36,
  /* The game refuses a pack with more entries. */
  kFpackMaxEntries = 768,
  /* Names are compared over at most the last 31 characters of a requested path. */
  kFpackCompareChars = 31,
  kSectorListHeaderBytes = 12,
  kSectorListEntryBytes = 136,
  kSectorListPathBytes = 128,
  kDiscSectorBytes = 2048
};

typedef struct FpackHeader {
  /* The 16-bit sum of the bytes from the directory's end to the total size; never 0. */
  uint32_t checksum;
  uint32_t count;
  uint32_t directory; /* 16 in a file, the directory's address once open */
  uint32_t total_size;
} FpackHeader;

typedef struct FpackEntry {
  char name[kFpackNameBytes]; /* NUL-terminated */
  uint32_t data;              /* offset from the pack's start, an address once open */
  uint32_t stored_size;
  uint32_t unpacked_size; /* equal to stored_size: stored unchanged */
} FpackEntry;

/* One record of fpack/sector.lst, after its 12-byte header. */
typedef struct SectorListEntry {
  char path[kSectorListPathBytes]; /* "disc0:/PSP_GAME/USRDIR/data/..." */
  int32_t sector;                  /* first 2048-byte sector on the whole disc ("umd0:") */
  uint32_t size;                   /* bytes */
} SectorListEntry;

SHARED_STATIC_ASSERT(sizeof(FpackHeader) == kFpackHeaderBytes, "FpackHeader is 16 bytes");
SHARED_STATIC_ASSERT(sizeof(FpackEntry) == kFpackEntryBytes, "FpackEntry is 48 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(FpackEntry, data) == 36, "FpackEntry data at 36");
SHARED_STATIC_ASSERT(__builtin_offsetof(FpackEntry, stored_size) == 40, "stored size at 40");
SHARED_STATIC_ASSERT(__builtin_offsetof(FpackEntry, unpacked_size) == 44, "unpacked at 44");
SHARED_STATIC_ASSERT(sizeof(SectorListEntry) == kSectorListEntryBytes,
                     "SectorListEntry is 136 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SectorListEntry, sector) == 128, "sector at 128");
SHARED_STATIC_ASSERT(__builtin_offsetof(SectorListEntry, size) == 132, "size at 132");

#endif
