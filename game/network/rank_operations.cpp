/*
 * Runs a ranking operation from its request structure to the caller's completion. start copies the
 * request into a heap context, adds a token where needed and posts it; the HTTP layer then calls
 * write_body to build the body and read_answer to take the reply. The record writer runs twice,
 * once to count bytes for the content length and once to write, so both passes must see the same
 * data. Answers land in the shared GameRankClient, where each one replaces the last.
 */
#include "network/rank_operations.h"

#include "network/qwinet_http.h"
#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "network/rank_records.h"
#include "network/rank_results.h"
#include "network/rank_ssinfo.h"
#include "network/rank_token.h"
#include "sdk/string.h"

namespace {

constexpr uint16_t kTagProduct = 0x0010, kTagOnlineId = 0x0020, kTagVersion = 0x0050, kTagToken = 0x0060;
constexpr uint32_t kOwnIdOffset = 3, kOwnExtra = 17;

// The members share one address, so start can copy any request type to the front and put_records
// picks the member by operation. The copy is shallow: texts and the ticket must stay valid until
// the body is written, and a log-in's online id until its answer is checked.
union Request {
  RankLoginRequest login;
  RankRegScoreRequest regscore;
  RankEulaRequest eula;
  RankIdRequest id;
  RankListRequest list;
};

// The operation's own copy of its request, its two encryption flags and its token.
struct Context {
  int32_t operation;
  Request request;
  int16_t encrypt_request;
  int16_t encrypt_response;
  // Zero for operations without a token, which makes put_common leave the record out.
  int32_t token_length;
  uint8_t token[kRankTokenBytes];
  RankCompletion completion;
  void* user;
};

// Writes records, or (without a place to write) only counts their bytes.
struct Sink {
  // Null selects counting; otherwise it moves on past each record written.
  uint8_t* p;
  uint32_t bytes;
};

void put_text(Sink& s, uint16_t tag, const char* text) {
  // A null text leaves no record at all, in the counting pass as in the writing one, which is how
  // optional fields are omitted.
  if (text == nullptr) return;
  // The terminator is part of the record, so "abc" counts as 4 bytes.
  const uint32_t length = strlen(text) + 1;
  if (s.p != nullptr) s.p = rkgPutString(s.p, tag, text);
  s.bytes += RankRecordBytes(length);
}

void put_int(Sink& s, uint16_t tag, int32_t value) {
  if (s.p != nullptr) s.p = rkgPutInt(s.p, tag, value);
  s.bytes += RankRecordBytes(4);
}

void put_int64(Sink& s, uint16_t tag, int64_t value) {
  // The value is split into a low and a high word by way of an unsigned type, so negative values
  // shift cleanly: 0x100000002 becomes 2 and 1, and -1 becomes two words of 0xFFFFFFFF.
  const uint64_t v = static_cast<uint64_t>(value);
  if (s.p != nullptr) s.p = rkgPutInt64(s.p, tag, static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32));
  s.bytes += RankRecordBytes(8);
}

void put_bytes(Sink& s, uint16_t tag, const void* data, uint32_t length) {
  if (s.p != nullptr) s.p = rkgPutBytes(s.p, tag, data, length);
  s.bytes += RankRecordBytes(length);
}

// The first records every request carries: the product code, the version, the online id
// (all but the licence) and the token (the token kinds).
void put_common(Sink& s, const Context& c, const char* product, int32_t version, const char* online_id) {
  put_text(s, kTagProduct, product);
  put_int(s, kTagVersion, version);
  put_text(s, kTagOnlineId, online_id);
  if (c.token_length > 0) put_bytes(s, kTagToken, c.token, static_cast<uint32_t>(c.token_length));
}

void put_list_range(Sink& s, const RankListRequest& r) {
  // Without a positive count neither range record is sent.
  if (r.count <= 0) return;
  put_int(s, 0x4000, r.first);
  put_int(s, 0x4010, r.count);
}

// Whatever this reads must not change between body_size and write_body, or the records would no
// longer fit the length already announced.
void put_records(Sink& s, const Context& c) {
  const Request& q = c.request;
  switch (c.operation) {
    case kRankOpLogin:
      put_common(s, c, q.login.product, q.login.version, q.login.online_id);
      put_text(s, 0x0030, q.login.text_a);
      put_text(s, 0x2000, q.login.text_b);
      put_int(s, 0x2040, q.login.ticket_size);
      put_bytes(s, 0x2010, q.login.ticket, static_cast<uint32_t>(q.login.ticket_size));
      put_bytes(s, 0x0070, GameRankClient.mac, kRankMacBytes);
      put_bytes(s, 0x0071, GameRankClient.psid, kRankPsidBytes);
      break;
    case kRankOpRegScore:
      put_common(s, c, q.regscore.product, q.regscore.version, q.regscore.online_id);
      put_text(s, 0x4140, q.regscore.board);
      put_text(s, 0x42B0, q.regscore.entry);
      put_text(s, 0x4280, q.regscore.note);
      for (int j = 0; j < kRankValues; ++j) put_int64(s, static_cast<uint16_t>(0x4500 + j), q.regscore.values[j]);
      // The tag carries the position, so a missing text does not shift the others: value_texts[2]
      // is sent as 0x4602 even when value_texts[1] is null.
      for (int j = 0; j < kRankValues; ++j) put_text(s, static_cast<uint16_t>(0x4600 + j), q.regscore.value_texts[j]);
      break;
    case kRankOpGetEula:
      // The null online id makes put_common skip that record.
      put_common(s, c, q.eula.product, q.eula.version, nullptr);
      put_int(s, 0x1050, q.eula.licence);
      break;
    case kRankOpGetBoardList:
      put_common(s, c, q.list.product, q.list.version, q.list.online_id);
      put_list_range(s, q.list);
      break;
    case kRankOpGetScoreList:
      put_common(s, c, q.list.product, q.list.version, q.list.online_id);
      put_text(s, 0x4140, q.list.board);
      put_list_range(s, q.list);
      break;
    default:  // getinfo, getservertime
      put_common(s, c, q.id.product, q.id.version, q.id.online_id);
      break;
  }
}

// A dry run of put_records with no place to write, turned into the full body size by
// RankBodyBytes.
uint32_t body_size(const Context& c) {
  Sink count = {nullptr, 0};
  put_records(count, c);
  return RankBodyBytes(count.bytes);
}

// The log-in is what brings the temporary password, and the licence is requested without an online
// id; the other operations prove themselves with a token.
bool takes_token(int32_t operation) { return operation != kRankOpLogin && operation != kRankOpGetEula; }

// The body callback: the body built, enciphered when asked and sent in its envelope.
int32_t write_body(uint32_t handle, int64_t remaining, void* user) {
  const Context& c = *static_cast<const Context*>(user);
  // The remaining length is the content length given to the post, body plus envelope, so the
  // subtraction gives back body_size's result.
  const uint32_t size = static_cast<uint32_t>(remaining) - kRankEnvelopeBytes;
  uint8_t* body = static_cast<uint8_t*>(rkgMemAlloc(size));
  if (body == nullptr) {
    RankLog("rkgMemAlloc() failed.\n");
    return kRankErrAlloc;
  }
  Sink s = {RankBeginBody(body, size), 0};
  put_records(s, c);
  rkgPutMarker(s.p, kRankTagEnd);
  // Enciphering comes after the end marker because it covers the whole body in place; no record
  // can be added afterwards.
  if (c.encrypt_request != 0) rkgEncrypt(GameRankClient.body_key, body, size);
  const int32_t r = rkgSendBody(handle, body, size);
  // The body may hold the ticket or the token, so it is wiped before its block returns to the
  // heap.
  memset(body, 0, size);
  rkgMemFree(body);
  return r;
}

// A log-in answer's new password must be this user's: the online id from its fourth
// character, 17 characters longer than the id.
int32_t check_own(const Context& c) {
  const char* password = GameRankClient.tmp_password;
  const char* id = c.request.login.online_id;
  if (password == nullptr || id == nullptr) return 0;
  const uint32_t id_length = strlen(id);
  // For the six-letter id "Player" the password must have 6 + 17 = 23 characters, with the id at
  // offsets 3 to 8.
  if (strlen(password) != id_length + kOwnExtra || strncmp(password + kOwnIdOffset, id, id_length) != 0) {
    return kRankErrNotOwn;
  }
  return 0;
}

void read_answer(uint32_t handle, int32_t result, int32_t status, int64_t length, void* user) {
  Context* c = static_cast<Context*>(user);
  // The previous answer is released before the new one is downloaded, so pointers into it end
  // here. A log-in also drops the old password first, and a failed log-in therefore leaves none
  // behind.
  rkgFreeResponse();
  if (c->operation == kRankOpLogin) rkgDropTmpPasswd();
  int32_t detail = 0;
  int32_t code = DownloadResponse(handle, result, status, length, c->encrypt_response, &detail);
  void* record = nullptr;
  if (code == 0) code = RankReadResponse(c->operation, GameRankClient.response, static_cast<uint32_t>(length), &record);
  // The check follows RankReadResponse because a new password is known only once the answer has
  // been read.
  if (code == 0 && c->operation == kRankOpLogin) code = check_own(*c);
  // Another user's password is not kept for the next token.
  if (code == kRankErrNotOwn) rkgDropTmpPasswd();
  if (code == 0) {
    GameRankClient.result = record;
  } else {
    // The record may still be null here, which rkgMemFree accepts. Caller and client are both left
    // without a result after a failure.
    rkgMemFree(record);
    record = nullptr;
    rkgFreeResponse();
    // When the download gave no detail of its own, the caller gets the failure code in both
    // arguments.
    if (detail == 0) detail = code;
  }
  // The callback and its argument are taken out first because the context is wiped and freed
  // before the call. On success the record stays owned by GameRankClient, so the completion must
  // not free it.
  const RankCompletion completion = c->completion;
  void* caller = c->user;
  memset(c, 0, sizeof *c);
  rkgMemFree(c);
  if (completion != nullptr) completion(code, detail, record, caller);
}

// The address is looked up before anything is allocated. Until the post is accepted this function
// owns the context and frees it on each failure; from then on read_answer does.
template <typename R>
int32_t start(int32_t operation, const R* request, uint32_t* handle) {
  const SsSlot& slot = GameSsInfo.slots[kSsClientSlot];
  const char* url = slot.urls[operation];
  if (url == nullptr) return kRankErrNoUrl;
  Context* c = static_cast<Context*>(rkgMemAlloc(sizeof(Context)));
  if (c == nullptr) {
    RankLog("rkgMemAlloc() failed.\n");
    return kRankErrAlloc;
  }
  memset(c, 0, sizeof *c);
  c->operation = operation;
  // R must be the type of the union member that put_records reads for this operation, since its
  // size decides how much is copied.
  memcpy(&c->request, request, sizeof *request);
  c->completion = request->completion;
  c->user = request->user;
  c->encrypt_request = slot.request_encryption[operation];
  c->encrypt_response = slot.response_encryption[operation];
  if (takes_token(operation)) {
    // A negative result is an error code, and any other is the token's length in bytes.
    const int32_t token = MakeTmpPasswd(c->token);
    if (token < 0) {
      RankLog("MakeTmpPasswd() failed. 0x%x\n", static_cast<unsigned>(token));
      rkgMemFree(c);
      return token;
    }
    c->token_length = token;
  }
  // Static, so the header pointers handed to the HTTP layer remain valid after this function
  // returns.
  static const QwHttpHeader kHeader = {"Content-Type", kRankContentType};
  static const QwHttpHeaders kHeaders = {1, &kHeader};
  // Computed only after the token is in place, because its record counts towards the length.
  const int32_t content = static_cast<int32_t>(body_size(*c) + kRankEnvelopeBytes);
  const int32_t r = QwInetHttpPostRequest2(handle, url, read_answer, write_body, content, &kHeaders, c);
  if (r < 0) {
    RankLog("QwInetHttpPostRequest2() failed. 0x%x\n", static_cast<unsigned>(r));
    memset(c, 0, sizeof *c);
    rkgMemFree(c);
    // The HTTP layer's own code goes to the log only; the caller sees kRankErrNotStarted, and the
    // completion is not called from here.
    return kRankErrNotStarted;
  }
  return 0;
}

}  // namespace

extern "C" {

// A return of 0 means only that the request was posted; the outcome arrives through the request's
// completion.
int32_t rkgLogin(const RankLoginRequest* r, uint32_t* handle) { return start(kRankOpLogin, r, handle); }
int32_t rkgRegScore(const RankRegScoreRequest* r, uint32_t* handle) {
  return start(kRankOpRegScore, r, handle);
}
int32_t rkgGetEula(const RankEulaRequest* r, uint32_t* handle) { return start(kRankOpGetEula, r, handle); }
int32_t rkgGetInfo(const RankIdRequest* r, uint32_t* handle) { return start(kRankOpGetInfo, r, handle); }
int32_t rkgGetBoardList(const RankListRequest* r, uint32_t* handle) {
  return start(kRankOpGetBoardList, r, handle);
}
int32_t rkgGetScoreList(const RankListRequest* r, uint32_t* handle) {
  return start(kRankOpGetScoreList, r, handle);
}
int32_t rkgGetServerTime(const RankIdRequest* r, uint32_t* handle) {
  return start(kRankOpGetServerTime, r, handle);
}

int32_t rkgGetServerStatus(void) { return GameSsInfo.server_status; }

// An index outside the message table gives null.
const char* rkgGetMessage(int32_t index) {
  if (index < 0 || index >= kSsMessages) return nullptr;
  return GameSsInfo.slots[kSsClientSlot].messages[index];
}

}  // extern "C"
