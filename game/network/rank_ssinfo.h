// The server information: the "ss" status and, per slot 1 to 6, the message texts, the
// operations' URLs and encryption flags, the browser and file URLs, the interval and the file
// environment. Read from the decoded ss.info document; its texts are the client's heap's.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kSsSlots = 6,
  kSsMessages = 20,
  kRankOperations = 8,
  kSsClientSlot = 2,  // the slot the client uses (element number 3)
};

struct SsSlot {
  char* messages[kSsMessages];
  // Only "https:" URLs are kept: the log-in sends the ticket, the MAC address and the
  // OpenPSID, which must not leave outside TLS.
  char* urls[kRankOperations];
  int32_t plain_http[kRankOperations];
  char* browser_url;
  char* file_url;
  int32_t interval;
  char* file_env;
  int16_t request_encryption[kRankOperations];
  int16_t response_encryption[kRankOperations];
};

struct SsInfo {
  int32_t server_status;  // 0, 1, 2 or 9; -1 when missing or any other value
  SsSlot slots[kSsSlots];
};

extern SsInfo GameSsInfo;

// Frees every text and clears the record, every encryption flag 1.
void RankResetSsInfo(void);
// Reads `length` bytes of the decoded document into GameSsInfo. 0; -104 without a valid "ss"
// (after "<ss> tag not found\n") or for a file environment that is not Base64 twice; -101
// when a text cannot be kept.
int32_t RankReadSsInfo(const char* document, uint32_t length);

SDK_EXTERN_C_END
