/* The sound player's least form: the bookkeeping of its start, banks and effect block, and a
   render that mixes its keyed voices (none can be keyed, so it writes silence). */
#include "sdk/sndp.h"

#include "sdk/string.h"

enum { kGrainStep = 64, kAreaTag = 0x50444e53 /* "SNDP" */ };

typedef struct SndpBank {
  const void* header;
  const void* body;
  void* area;
} SndpBank;

static int started;
/* Sample frames per render, set by a successful start; it fixes how much sceSndpRender writes. */
static int grain;
static SndpBank banks[SNDP_BANKS];
static uint8_t effect[SNDP_EFFECT_BYTES];

static SndpBank* find_bank(int bank) {
  /* A null header marks a free slot. This works because registration refuses null headers. */
  if (started == 0 || bank < 0 || bank >= SNDP_BANKS || banks[bank].header == 0) return 0;
  return &banks[bank];
}

int sceSndpStart(int voices, int samples) {
  if (started != 0) return SNDP_ERROR_STATE;
  /* The grain must be a multiple of 64: 128 passes, while 100 fails with a remainder of 36. */
  if (voices < 1 || voices > SNDP_MAX_VOICES || samples < kGrainStep || samples > SNDP_MAX_GRAIN ||
      samples % kGrainStep != 0)
    return SNDP_ERROR_ARGUMENT;
  memset(banks, 0, sizeof banks);
  memset(effect, 0, sizeof effect);
  grain = samples;
  started = 1;
  return 0;
}

int sceSndpStop(void) {
  if (started == 0) return SNDP_ERROR_STATE;
  memset(banks, 0, sizeof banks);
  started = 0;
  return 0;
}

int sceSndpRegisterBank(void* area, const void* header, const void* body) {
  if (started == 0) return SNDP_ERROR_STATE;
  if (area == 0 || header == 0 || body == 0) return SNDP_ERROR_ARGUMENT;
  for (int n = 0; n < SNDP_BANKS; ++n) {
    /* The lowest free slot wins, so the number of an unregistered bank is given out again. */
    if (banks[n].header != 0) continue;
    banks[n] = (SndpBank){header, body, area};
    /* The caller's area receives 8 bytes, the tag and then the bank number, so it must be at least
       that large. Only the pointers to header and body are kept, not their contents. */
    const uint32_t record[2] = {kAreaTag, (uint32_t)n};
    memcpy(area, record, sizeof record);
    return n;
  }
  return SNDP_ERROR_BANKS_FULL;
}

int sceSndpUnregisterBank(int bank) {
  SndpBank* b = find_bank(bank);
  if (b == 0) return SNDP_ERROR_BANK;
  /* Clears the 8-byte record written at registration. This has to come before the slot is wiped,
     because the slot holds the area's address. */
  memset(b->area, 0, 8);
  memset(b, 0, sizeof *b);
  return 0;
}

int sceSndpSetEffect(const void* parameters) {
  if (started == 0) return SNDP_ERROR_STATE;
  if (parameters == 0) return SNDP_ERROR_ARGUMENT;
  /* Reads the full SNDP_EFFECT_BYTES from the caller, who may reuse the buffer afterwards. */
  memcpy(effect, parameters, sizeof effect);
  return 0;
}

int sceSndpRender(int16_t* out) {
  if (started == 0) return SNDP_ERROR_STATE;
  if (out == 0) return SNDP_ERROR_ARGUMENT;
  /* Two 16-bit samples per frame: a grain of 64 clears 256 bytes. */
  memset(out, 0, (size_t)grain * 2 * sizeof *out);
  return 0;
}

int sceSndpStopAllVoices(void) { return started != 0 ? 0 : SNDP_ERROR_STATE; }

int sceSndpStopBankVoices(int bank, int release) {
  /* Tested before the player's state, so a negative release gives the argument error even when
     stopped. */
  if (release < 0) return SNDP_ERROR_ARGUMENT;
  return find_bank(bank) != 0 ? 0 : SNDP_ERROR_BANK;
}
