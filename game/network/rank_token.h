// The request token of the operations after the log-in, and the temporary password that the
// server's answers bring (a 0x0060 record, enciphered with the token key).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankTokenBytes = 48,
  kRankTokenTextMax = 44,  // characters, terminator not counted
  kRankTokenMaxSeconds = 2592000,  // 30 days
};

// Four letters from the password's tick and from `now`, the whole seconds since the password
// arrived (at most 30 days) and the password; its terminator and padding to 8 bytes, each
// padding byte holding their count; enciphered with the token key into `buffer` (48 bytes).
// The token's length, -107 when `now` is earlier than the password's tick, or -106 (nothing
// written) for a text longer than 44 characters.
int32_t RankBuildToken(uint64_t now, uint8_t* buffer);
// The same at the clock's current tick.
int32_t MakeTmpPasswd(uint8_t* buffer);
// Deciphers `length` bytes of a 0x0060 record in place and keeps its text from the first "_"
// (up to its terminator or the record's end) as the temporary password, with the current
// tick. 0; -104 without a "_", -101 when the copy cannot be allocated (the previous password
// stays then).
int32_t rkgSetTmpPasswd(uint8_t* data, uint32_t length);

SDK_EXTERN_C_END
