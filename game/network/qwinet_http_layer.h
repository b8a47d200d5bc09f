// What the HTTP layer's start and its requests share: the template, the slot table and the
// sequence counter.
#pragma once

#include <stdint.h>

#include "network/qwinet_http.h"

struct QwHttpLayer {
  int32_t started;
  int32_t template_id;  // -1 when none
  int32_t cookies;      // the system cookies were loaded
  uint16_t sequence;
  QwInetHttpSlot slots[kQwHttpSlots];
};

extern QwHttpLayer GameQwHttp;

// A platform error with its detail: a network error gives the connection's errno, an SSL
// error the SSL library's first word (or the detail call's own failure).
int32_t QwHttpMapError(int32_t request, int32_t error);
