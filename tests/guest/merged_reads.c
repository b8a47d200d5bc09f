/* The game's way of finding and loading its packs, on the booted kernel: the size of
   fpack/sector.lst from its status, the whole list by an asynchronous read, then each pack by
   a block read of whole sectors from the raw disc, checked as the game checks it. The host
   lays its data merge over the disc; this program records what it was given. */
#include "disc_io_imports.h"
#include "guest_test.h"

#define LIST_BYTES 4096
#define PACK_BYTES (64 * 2048)

/* A word the merge's configuration writes at the first file open. */
static unsigned memory_word FIXED_ADDRESS;
static unsigned char list[LIST_BYTES];
static unsigned char pack[PACK_BYTES];

static unsigned word_at(const unsigned char* bytes, unsigned at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (unsigned)bytes[at + 3] << 24;
}

/* 1 when the pack passes the game's checks: checksum right and not 0, at most 768 members,
   the total size word equal to its size. */
static unsigned passes_checks(unsigned size) {
  const unsigned count = word_at(pack, 4);
  if (size < 16 || count > 768 || word_at(pack, 12) != size) return 0;
  unsigned sum = 0;
  for (unsigned i = 16 + 48 * count; i < size; ++i) sum += pack[i];
  sum &= 0xFFFF;
  return word_at(pack, 0) == sum && sum != 0;
}

static unsigned byte_sum(const unsigned char* bytes, unsigned count) {
  unsigned total = 0;
  for (unsigned i = 0; i < count; ++i) total += bytes[i];
  return total;
}

void test_main(void) {
  const char* path = "disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst";
  unsigned stat[22];
  result_put(memory_word);
  result_put((unsigned)sceIoGetstat(path, stat));
  const unsigned size = stat[2];
  result_put(size);
  const int fd = sceIoOpen(path, 1, 0);
  result_put(memory_word);
  long long read = -1;
  result_put((unsigned)sceIoReadAsync(fd, list, size < LIST_BYTES ? size : LIST_BYTES));
  result_put((unsigned)sceIoWaitAsync(fd, &read));
  result_put((unsigned)read);
  sceIoClose(fd);

  const int disc = sceIoOpen("umd0:", 1, 0);
  const unsigned entries = (size - 12) / 136;
  result_put(entries);
  for (unsigned k = 0; k < entries; ++k) {
    const unsigned char* entry = list + 12 + 136 * k;
    const unsigned sector = word_at(entry, 128);
    const unsigned bytes = word_at(entry, 132);
    const unsigned sectors = (bytes + 2047) / 2048;
    result_put(sector);
    result_put(bytes);
    if (bytes > PACK_BYTES) {
      result_put(0xFFFFFFFF);
      continue;
    }
    sceIoLseek(disc, sector, 0);
    result_put((unsigned)sceIoRead(disc, pack, sectors));
    result_put(passes_checks(bytes));
    result_put(byte_sum(pack, bytes));
  }
  sceIoClose(disc);
}
