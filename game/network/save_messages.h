// The message dialog block the utility reads (708 bytes), filled by kind and message id.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kMsgTextBytes = 512 };

struct MsgDialogRequest {
  uint32_t size;
  uint32_t language;
  uint32_t button_swap;
  int32_t priorities[4];
  uint32_t result;  // +28
  uint8_t reserved_32[20];
  uint32_t mode;         // +52: 0 error, 1 text
  uint32_t error_value;  // +56
  char text[kMsgTextBytes];  // +60, UTF-8
  uint32_t options;          // +572
  uint32_t button;           // +576
  uint8_t reserved_580[128];
};
static_assert(sizeof(MsgDialogRequest) == 708);
static_assert(__builtin_offsetof(MsgDialogRequest, options) == 572);

extern MsgDialogRequest GameMsgRequest;

// Fills the request for a message kind (30-37); the caller has zeroed it and set its size
// and priorities. A text kind uses up the message id (it is -1 again afterwards).
void SaveBuildMessage(MsgDialogRequest* request, int32_t kind);

SDK_EXTERN_C_END
