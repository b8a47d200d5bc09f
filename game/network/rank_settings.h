// The ranking connection's settings of the installation: the server's host name, the two
// keys shared with it and the root certificate its certificate chains to (PEM text). This
// build names no server: all are empty, and the ranking client refuses to start (-105).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct RankSettings {
  const char* host;
  const uint8_t* body_key;  // 20 printable characters
  uint32_t body_key_length;
  const uint8_t* token_key;  // 16 printable characters
  uint32_t token_key_length;
  const char* root_certificate;
};

extern RankSettings GameRankSettings;

SDK_EXTERN_C_END
