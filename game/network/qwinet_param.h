// The online connection's parameters: the platform dialogs' common header, the network
// libraries' pools and priorities, the HTTP layer's parameters and the dialog steps to take.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum QwInetStatus {
  QWINET_STATUS_NONE = 0,
  QWINET_STATUS_INITIALIZE = 1,
  QWINET_STATUS_CONNECTING = 2,
  QWINET_STATUS_BROWSER = 3,
  QWINET_STATUS_NPSIGNIN = 4,
  QWINET_STATUS_CONNECTED = 5,
  QWINET_STATUS_ERRORDIALOGINIT = 6,
  QWINET_STATUS_ERRORDIALOG = 7,
  QWINET_STATUS_DISCONNECTING = 8,
  QWINET_STATUS_FINISHED = 9,
  QWINET_STATUS_SHUTDOWN = 10,
};

enum {
  kQwInetNullParam = (int32_t)0x800001FF,
  kQwInetWrongStatus = (int32_t)0x80110001,
  kQwInetNoAddress = (int32_t)0x80110406,
};

// The header every platform dialog block begins with (48 bytes).
struct QwDialogHeader {
  uint32_t size;
  int32_t language;
  int32_t button_swap;
  int32_t graphics_priority, access_priority, font_priority, sound_priority;
  int32_t result;
  int32_t reserved[4];
};
static_assert(sizeof(QwDialogHeader) == 48);

// A root certificate as the HTTPS library takes it.
struct QwInetCertificate {
  const char* data;
  uint32_t size;
};

struct QwInetHttpParam {
  int32_t ssl_pool_size;
  int32_t http_pool_size;
  const char* user_agent;  // null: the layer's own
  uint32_t connect_timeout, send_timeout, receive_timeout;  // microseconds
  int32_t root_count;
  const QwInetCertificate* const* roots;
  const void* client_certificate;
  const void* client_key;
  int32_t load_default_certificates;
  int32_t system_cookies;
};
static_assert(sizeof(QwInetHttpParam) == 48);

struct QwInetParam {
  QwDialogHeader header;
  int32_t net_pool_size;
  int32_t callout_priority;
  int32_t interrupt_priority;
  int32_t apctl_priority;
  int32_t apctl_stack_size;
  QwInetHttpParam http;
  int32_t browser;
  int32_t browser_memory_size;
  void* browser_memory;
  int32_t error_dialog;
  int32_t sign_in;
  int32_t sign_in_word_a, sign_in_word_b;
  int32_t auth_priority;
  int32_t auth_stack_base;
  int32_t service_priority;
  int32_t* result;
};
static_assert(sizeof(QwInetParam) == 160);

SDK_EXTERN_C_END
