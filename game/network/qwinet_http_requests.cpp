/*
 * Runs each HTTP request on a thread of its own, with its state in a slot of the shared table.
 * QwInetHttpRequest, which the other request functions call, creates the connection, request and
 * thread, fills the slot and starts the thread. The thread sends the body, reads the status and
 * length, calls the completion and then frees everything, the slot last. Callers reach a running
 * request only through its handle, which stops matching once the slot is free.
 */
#include "network/qwinet_http.h"
#include "network/qwinet_http_layer.h"
#include "sdk/http.h"
#include "sdk/sync.h"
#include "sdk/thread.h"

namespace {

constexpr int32_t kThreadStack = 16384;
constexpr int32_t kHttpOk = 200;
const char* const kThreadNames[] = {"QwHttp_GetThread", "QwHttp_PostThread", "QwHttp_GetLengthThread",
                                    "QwHttp_MultiPostThread"};

// Index 3 with sequence 5 gives 0x00050003. The sequence part is what tells a new request from an
// older one that used the same slot.
uint32_t handle_of(const QwInetHttpSlot& slot) { return static_cast<uint32_t>(slot.sequence) << 16 | slot.index; }

// The slot a handle names while it is in use, else null.
QwInetHttpSlot* slot_of(uint32_t handle) {
  const uint32_t index = handle & 0xFFFF;
  if (index >= kQwHttpSlots) return nullptr;
  QwInetHttpSlot& slot = GameQwHttp.slots[index];
  // Both tests are needed: a finished request leaves its index and sequence in the slot, so only
  // the zero thread shows that its handle is dead.
  if (slot.thread == 0 || handle_of(slot) != handle) return nullptr;
  return &slot;
}

// Deleting the request makes the platform calls of its thread fail, and request_thread then
// reports kQwHttpAborted in place of their error. The thread itself still frees the connection and
// the slot.
void abort_slot(QwInetHttpSlot& slot) {
  if (slot.request <= 0) return;
  sceHttpAbortRequest(slot.request);
  if (sceHttpDeleteRequest(slot.request) >= 0) slot.request = 0;
  slot.aborted = 1;
}

// The body of a POST: fed piece by piece by its callback, or sent whole.
int32_t send_body(QwInetHttpSlot& slot) {
  const uint32_t handle = handle_of(slot);
  if (slot.mode == kQwHttpPostFed) {
    // QwInetHttpSendData, called from the callback, lowers slot.length. A body of 100 bytes sent
    // as 60 and 40 calls back with 100 and then 40, and the loop ends at 0. A callback that
    // returns 0 without sending is simply called again.
    for (;;) {
      if (slot.send_error != 0) return slot.send_error;
      if (slot.length <= 0 || slot.aborted) return 0;
      const int32_t r = reinterpret_cast<QwHttpBodyCallback>(slot.data)(handle, slot.length, slot.user);
      if (r != 0) {
        slot.send_error = r;
        return r;
      }
    }
  }
  const bool post = slot.mode == kQwHttpPost;
  // A GET or a length request goes out with no body, even though a GET's slot holds a buffer and
  // its size in the same fields.
  const int32_t r = sceHttpSendRequest(slot.request, post ? slot.data : nullptr, post ? slot.length : 0);
  return r < 0 ? QwHttpMapError(slot.request, r) : 0;
}

// A GET into the caller's buffer: the bytes read when the body fits (or its length is not
// known); -6 and what is left when it does not, or the whole length when the buffer is empty.
int32_t read_into_buffer(QwInetHttpSlot& slot, int64_t content, int64_t* reported) {
  const int64_t size = slot.length;
  // With 1000 bytes of content and a buffer of 400, the buffer is filled from the first 400, the
  // result is -6 and 600 is reported. With a buffer of 0 the result is -6 and 1000 is reported.
  const int32_t result = content > size ? kQwHttpTooLarge : 0;
  *reported = content;
  if (size == 0) return result;
  const int32_t read = sceHttpReadData(slot.request, slot.data, static_cast<uint32_t>(size));
  if (read < 0) return QwHttpMapError(slot.request, read);
  *reported = result == kQwHttpTooLarge ? content - size : read;
  return result;
}

int request_thread(SceSize, void* argp) {
  // The argument block holds a pointer to the slot, not the slot itself, hence the double
  // indirection.
  QwInetHttpSlot& slot = **static_cast<QwInetHttpSlot**>(argp);
  int32_t status = 0;
  int64_t length = 0;
  int32_t result = send_body(slot);
  if (result == 0) {
    const int32_t r = sceHttpGetStatusCode(slot.request, &status);
    if (r < 0) result = r;
  }
  // Another status is not an error here: a 404 reaches the completion with result 0, status 404
  // and length 0.
  if (result == 0 && status == kHttpOk) {
    uint64_t content = 0;
    // An unknown length counts as 0, so read_into_buffer does not call the body too large and
    // reports the bytes it read.
    if (sceHttpGetContentLength(slot.request, &content) < 0) content = 0;
    length = static_cast<int64_t>(content);
    if (slot.mode == kQwHttpGet) result = read_into_buffer(slot, length, &length);
  }
  // This comes after all the transfers, so that an abort overrides whatever error it caused in
  // them.
  if (slot.aborted == 1) result = kQwHttpAborted;
  // The completion runs on this thread while the slot is still in use, so its handle is still
  // valid inside the call.
  if (slot.completion != nullptr) slot.completion(handle_of(slot), result, status, length, slot.user);
  if (slot.request > 0) sceHttpDeleteRequest(slot.request);
  if (slot.connection > 0) sceHttpDeleteConnection(slot.connection);
  // From here the slot can be taken by a new request, so it must be the last thing done with it.
  slot.thread = 0;
  sceKernelExitDeleteThread(0);
  return 0;
}

}  // namespace

extern "C" {

int32_t QwInetHttpRequest(uint32_t* handle, const char* url, int32_t mode, QwHttpCompletion completion, void* data,
                          int32_t length, const QwHttpHeaders* headers, void* user) {
  int32_t index = 0;
  while (index < kQwHttpSlots && GameQwHttp.slots[index].thread != 0) ++index;
  // No slot is claimed until the thread exists, so the early returns below have only platform
  // objects to clean up.
  if (index == kQwHttpSlots) return kQwHttpNoSlot;
  const int32_t connection = sceHttpCreateConnectionWithURL(GameQwHttp.template_id, url, 0);
  if (connection < 0) return connection;
  const bool posts = mode == kQwHttpPost || mode == kQwHttpPostFed;
  const uint64_t content = posts && length > 0 ? static_cast<uint64_t>(length) : 0;
  // The low four bits choose the method, so a fed POST, 0x101, is created as 1 like a plain POST.
  // The content length is declared now, which is why a fed body needs its full length in advance.
  const int32_t request = sceHttpCreateRequestWithURL(connection, mode & 0xF, url, content);
  if (request < 0) {
    sceHttpDeleteConnection(connection);
    return request;
  }
  int32_t r = 0;
  for (int32_t i = 0; headers != nullptr && i < headers->count && r >= 0; ++i) {
    r = sceHttpAddExtraHeader(request, headers->pairs[i].name, headers->pairs[i].value, 0);
  }
  // A header that could not be added is carried on as a negative thread id, so both failures share
  // one cleanup.
  const int32_t thread = r < 0 ? r
                               : sceKernelCreateThread(kThreadNames[mode & 0x3], request_thread,
                                                       sceKernelGetThreadCurrentPriority() + 1, kThreadStack, 0,
                                                       nullptr);
  if (thread < 0) {
    sceHttpDeleteRequest(request);
    sceHttpDeleteConnection(connection);
    return thread;
  }
  QwInetHttpSlot& slot = GameQwHttp.slots[index];
  // The slot must be complete before the thread starts, because the thread reads everything from
  // it. The 16-bit sequence wraps to 0 after 65535.
  slot = {static_cast<uint16_t>(index), GameQwHttp.sequence++, thread, mode, data, length, connection, request, 0,
          0, completion, user};
  QwInetHttpSlot* argument = &slot;
  r = sceKernelStartThread(thread, sizeof argument, &argument);
  if (r < 0) {
    // The thread never ran, so it cannot clean up after itself: the slot is freed and its objects
    // are deleted here.
    slot.thread = 0;
    sceKernelDeleteThread(thread);
    sceHttpDeleteRequest(request);
    sceHttpDeleteConnection(connection);
    return r;
  }
  *handle = handle_of(slot);
  return 0;
}

int32_t QwInetHttpPostRequest2(uint32_t* handle, const char* url, QwHttpCompletion completion,
                               QwHttpBodyCallback body, int32_t length, const QwHttpHeaders* headers, void* user) {
  // The callback travels in the slot's data pointer, and send_body casts it back when the mode is
  // kQwHttpPostFed.
  return QwInetHttpRequest(handle, url, kQwHttpPostFed, completion, reinterpret_cast<void*>(body), length, headers,
                           user);
}

int32_t QwInetHttpPostRequest(uint32_t* handle, const char* url, QwHttpCompletion completion, const void* body,
                              int32_t length, const QwHttpHeaders* headers, void* user) {
  return QwInetHttpRequest(handle, url, kQwHttpPost, completion, const_cast<void*>(body), length, headers, user);
}

int32_t QwInetHttpHeadRequest(uint32_t* handle, const char* url, QwHttpCompletion completion, void* buffer,
                              int32_t size, const QwHttpHeaders* headers, void* user) {
  return QwInetHttpRequest(handle, url, kQwHttpGet, completion, buffer, size, headers, user);
}

int32_t QwInetHttpGetLengthRequest(uint32_t* handle, const char* url, QwHttpCompletion completion,
                                   const QwHttpHeaders* headers, void* user) {
  return QwInetHttpRequest(handle, url, kQwHttpGetLength, completion, nullptr, 0, headers, user);
}

int32_t QwInetHttpSendData(uint32_t handle, const void* data, int32_t length) {
  QwInetHttpSlot* slot = slot_of(handle);
  if (slot == nullptr) return kQwHttpBadHandle;
  int32_t r = sceHttpSendRequest(slot->request, data, static_cast<uint32_t>(length));
  if (r < 0) {
    r = QwHttpMapError(slot->request, r);
  } else {
    // Only a piece that was sent counts against the remaining length, which send_body tests to end
    // its loop.
    slot->length -= length;
  }
  // A negative error is kept in the slot so that send_body stops even if the callback ignores it
  // and returns 0.
  slot->send_error = r < 0 ? r : 0;
  return r;
}

int32_t QwInetHttpRecvData(uint32_t handle, void* buffer, int32_t length) {
  QwInetHttpSlot* slot = slot_of(handle);
  if (slot == nullptr) return kQwHttpBadHandle;
  const int32_t r = sceHttpReadData(slot->request, buffer, static_cast<uint32_t>(length));
  // A result that is not negative is the number of bytes read, which may be less than asked for.
  return r < 0 ? QwHttpMapError(slot->request, r) : r;
}

int32_t QwInetHttpAbort(uint32_t handle) {
  QwInetHttpSlot* slot = slot_of(handle);
  if (slot == nullptr) return kQwHttpBadHandle;
  abort_slot(*slot);
  return 0;
}

void QwInetHttpAbortAll(void) {
  for (QwInetHttpSlot& slot : GameQwHttp.slots) abort_slot(slot);
}

int32_t QwInetHttpCountActive(void) {
  int32_t count = 0;
  for (const QwInetHttpSlot& slot : GameQwHttp.slots) count += slot.thread != 0;
  return count;
}

int32_t QwInetHttpGetHeader(uint32_t handle, const char* field, const char** value, uint32_t* value_length) {
  QwInetHttpSlot* slot = slot_of(handle);
  if (slot == nullptr) return kQwHttpBadHandle;
  char* header = nullptr;
  uint32_t header_length = 0;
  int32_t r = sceHttpGetAllHeader(slot->request, &header, &header_length);
  if (r < 0) return r;
  r = sceParseHttpResponseHeader(header, header_length, field, value, value_length);
  // The parser's non-negative result is flattened to 0, so callers need to test only for a
  // negative value.
  return r < 0 ? r : 0;
}

}  // extern "C"
