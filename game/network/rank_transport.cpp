/*
 * Moves the ranking client's data over HTTP and turns what arrives into checked records or server
 * information. The server information request runs from rkgGetSsInfo to SsInfoCB, which reads the
 * Base64 body, has it decoded and reports to the caller's completion. Response bodies go through
 * DownloadResponse, which reads, optionally deciphers and checks them before the client's response
 * points to them. Bodies are read into blocks of the client's heap, and a block that fails a step
 * is freed there.
 */
#include "network/rank_transport.h"

#include "network/qwinet_http.h"
#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "network/rank_records.h"
#include "sdk/base64.h"
#include "sdk/string.h"

const char kRankContentType[] = "multipart/form-data; boundary=---------------------------YIJ_Wbyvmay_1h631t6il9vm9";

namespace {

constexpr int32_t kHttpOk = 200;
// Head and tail must carry the same boundary as kRankContentType, with the two extra leading
// dashes that multipart delimiters need, and the tail two more at its end.
const char kHead[] =
    "-----------------------------YIJ_Wbyvmay_1h631t6il9vm9\r\nContent-Disposition: form-data; name=\"p\"\r\n\r\n";
const char kTail[] = "\r\n-----------------------------YIJ_Wbyvmay_1h631t6il9vm9--\r\n";
static_assert(sizeof kHead - 1 + sizeof kTail - 1 == kRankEnvelopeBytes);

int32_t send_piece(uint32_t handle, const void* data, uint32_t length) {
  const int32_t r = QwInetHttpSendData(handle, data, static_cast<int32_t>(length));
  if (r >= 0) return 0;
  RankLog("QwInetHttpSendData() failed. 0x%x\n", static_cast<unsigned>(r));
  return kRankErrTransport;
}

// Reads the whole body into a block of the client's heap; the block, or null with *code set.
uint8_t* read_whole(uint32_t handle, uint32_t length, int32_t* code, int32_t* detail) {
  uint8_t* block = static_cast<uint8_t*>(rkgMemAlloc(length));
  if (block == nullptr) {
    RankLog("rkgMemAlloc() failed.\n");
    *code = kRankErrAlloc;
    return nullptr;
  }
  // A short read counts as a failure as well; the detail then holds the number of bytes that did
  // arrive.
  const int32_t read = QwInetHttpRecvData(handle, block, static_cast<int32_t>(length));
  if (read != static_cast<int32_t>(length)) {
    RankLog("QwInetHttpRecvData() failed. 0x%x\n", static_cast<unsigned>(read));
    *detail = read;
    *code = kRankErrTransport;
    rkgMemFree(block);
    return nullptr;
  }
  return block;
}

// The server information from its Base64 text.
int32_t read_document(uint32_t handle, uint32_t length, int32_t* detail) {
  int32_t code = 0;
  uint8_t* text = read_whole(handle, length, &code, detail);
  if (text == nullptr) return code;
  code = RankDecodeSsInfo(reinterpret_cast<char*>(text), length);
  rkgMemFree(text);
  return code;
}

}  // namespace

extern "C" {

int32_t RankDecodeSsInfo(const char* text, uint32_t length) {
  if (length == 0) return kRankErrMalformed;
  // Base64 turns four characters into three bytes, so the block is large enough: a length of 9
  // leaves 8 characters, at most 6 bytes, for a capacity of 7.
  const uint32_t capacity = length * 3 / 4 + 1;
  uint8_t* document = static_cast<uint8_t*>(rkgMemAlloc(capacity));
  if (document == nullptr) {
    RankLog("rkgMemAlloc() failed.\n");
    return kRankErrAlloc;
  }
  // The last byte ends the text and is not part of the encoding.
  const int32_t decoded = base64_decode(text, length - 1, document, capacity);
  int32_t code = 0;
  if (decoded < 0) {
    RankLog("sceBase64Decoder() failed. 0x%x\n", static_cast<unsigned>(decoded));
    code = kRankErrMalformed;
  } else {
    code = RankReadSsInfo(reinterpret_cast<char*>(document), static_cast<uint32_t>(decoded));
  }
  rkgMemFree(document);
  return code;
}

int32_t RankOpenResponse(uint8_t* body, uint32_t length, int32_t decrypt) {
  if (decrypt != 0) rkgDecrypt(GameRankClient.body_key, body, length);
  return CheckDownloadData(length, body);
}

int32_t rkgGetSsInfo(const RankSsInfoRequest* request, uint32_t* handle) {
  // The completion runs after the caller's request may have gone, so it gets a heap copy. SsInfoCB
  // frees that copy; if the request does not start, it is freed here instead.
  RankSsInfoRequest* copy = static_cast<RankSsInfoRequest*>(rkgMemAlloc(sizeof *copy));
  if (copy == nullptr) return kRankErrAlloc;
  *copy = *request;
  RankLog("pSsInfoUrl %s\n", copy->url);
  const int32_t r = QwInetHttpHeadRequest(handle, copy->url, SsInfoCB, nullptr, 0, nullptr, copy);
  if (r < 0) {
    RankLog("QwInetHttpHeadRequest() failed. 0x%x\n", static_cast<unsigned>(r));
    rkgMemFree(copy);
    return kRankErrNotStarted;
  }
  return 0;
}

void SsInfoCB(uint32_t handle, int32_t result, int32_t status, int64_t length, void* user) {
  // Taken onto the stack first, so that the heap copy is released once whichever branch follows.
  RankSsInfoRequest request = *static_cast<RankSsInfoRequest*>(user);
  rkgMemFree(user);
  int32_t code = 0, detail = 0;
  // Dropping the sign bit makes a negative length either 0 or a huge number, and the size check
  // below refuses both.
  const uint64_t size = static_cast<uint64_t>(length) & ~(uint64_t{1} << 63);
  // The request gave no receive buffer, and only kQwHttpTooLarge together with status 200 leads on
  // to reading the body here.
  if (result != kQwHttpTooLarge || status != kHttpOk) {
    RankLog("SsInfoCB() http error. result:0x%x  http:%d\n", static_cast<unsigned>(result), static_cast<int>(status));
    code = kRankErrTransport;
    detail = status;
  } else if (size == 0 || size > kRankSsInfoMaxBytes) {
    RankLog("rkgMemAlloc() failed.\n");
    code = kRankErrAlloc;
  } else {
    code = read_document(handle, static_cast<uint32_t>(size), &detail);
  }
  // A failure without a detail of its own, such as a document that does not decode, reports its
  // code as the detail.
  if (code != 0 && detail == 0) detail = code;
  if (request.completion != nullptr) request.completion(code, code == 0 ? 0 : detail, &GameSsInfo, request.user);
}

int32_t rkgSendBody(uint32_t handle, const uint8_t* body, uint32_t length) {
  // The pieces must leave in this order, and the first failure keeps the later ones from being
  // sent.
  int32_t r = send_piece(handle, kHead, sizeof kHead - 1);
  if (r == 0) r = send_piece(handle, body, length);
  if (r == 0) r = send_piece(handle, kTail, sizeof kTail - 1);
  return r;
}

int32_t DownloadResponse(uint32_t handle, int32_t result, int32_t status, int64_t length, int32_t decrypt,
                         int32_t* detail) {
  RankClient& c = GameRankClient;
  *detail = 0;
  // An empty body is a transport error here, while a negative or oversized length is reported
  // below as an allocation error.
  if (result != 0 || status != kHttpOk || length == 0) {
    RankLog("DownloadResponse() http error. result:0x%x  http:%d  nLength:%lld\n", static_cast<unsigned>(result),
            static_cast<int>(status), static_cast<long long>(length));
    *detail = result != 0 ? result : status;
    return kRankErrTransport;
  }
  if (length < 0 || length > kRankResponseMaxBytes) {
    RankLog("rkgMemAlloc() failed.\n");
    *detail = kRankErrAlloc;
    return kRankErrAlloc;
  }
  const uint32_t size = static_cast<uint32_t>(length);
  int32_t code = 0;
  uint8_t* body = read_whole(handle, size, &code, detail);
  if (body == nullptr) {
    // A failed allocation, or a read that returned 0, leaves the detail at 0, so the code stands
    // in for it.
    if (*detail == 0) *detail = code;
    return code;
  }
  code = RankOpenResponse(body, size, decrypt);
  if (code != 0) {
    rkgMemFree(body);
    *detail = code;
    return code;
  }
  // Reached only after the records pass their check; from here the block belongs to the client's
  // response and is no longer freed by this function.
  c.response = body;
  return 0;
}

}  // extern "C"
