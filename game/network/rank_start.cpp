/*
 * Starts the ranking operations and receives their outcomes through two callbacks. A start sets
 * the session status to 0 and passes a request pointing into the shared session; the callback
 * later stores the result and sets the status to 1 or to a negative code. RankStartSsInfo fetches
 * the online id that later requests send, and RankStartTicket must have completed before
 * RankStartLogin can send its ticket. RankStartRequest is the numbered entry to all of them.
 */
#include "network/rank_start.h"

#include "network/rank_codes.h"
#include "network/rank_lifecycle.h"
#include "network/rank_operations.h"
#include "network/rank_response.h"
#include "network/rank_results.h"
#include "network/rank_session.h"
#include "network/rank_settings.h"
#include "sdk/format.h"
#include "sdk/np.h"
#include "sdk/string.h"

namespace {

const char kProduct[] = "QXRV52804";
constexpr int32_t kVersion = 1;
const char kServiceId[] = "YB7654-BZDO29478_28";

// The sign-in ticket's request block (36 bytes).
struct TicketParam {
  uint32_t size;
  uint32_t version[2];
  const char* service_id;
  const void* cookie;
  uint32_t cookie_size;
  const char* entitlement;
  int (*callback)(int request, int result, void* argument);
  void* argument;
};
// Nine four-byte fields make 36, which holds only where pointers are four bytes.
static_assert(sizeof(TicketParam) == 36);

// Static, so the pointer in the request stays valid after RankStartSsInfo returns.
char ss_info_url[256];

RankSession& session() { return GameRankSession; }

// The start's outcome: the kind on success, else the failing code as the status.
int32_t started(int32_t r, int32_t kind) {
  if (r < 0) {
    session().status = r;
    return r;
  }
  // RankOnResult uses this kind to decide whether the record is a score list, so operations must
  // run one at a time. A refused start leaves the former kind.
  session().last_kind = kind;
  return 0;
}

uint32_t* handle() { return reinterpret_cast<uint32_t*>(&session().request_handle); }

RankIdRequest id_request(void) { return {kProduct, kVersion, session().online_id, RankOnResult, &session().user_data}; }

RankListRequest list_request(const char* board, int32_t first, int32_t count) {
  return {kProduct, kVersion, session().online_id, board, first, count, RankOnResult, &session().user_data};
}

}  // namespace

extern "C" {

void RankOnResult(int32_t result, int32_t, void* record, void*) {
  RankSession& s = session();
  if (result < 0) {
    // The earlier result and ranking page stay in place on failure, so the status must be checked
    // before either is taken as new.
    s.status = result;
    return;
  }
  s.result = record;
  if (s.last_kind == kRankKindScoreList) RankFillResponse(static_cast<const RankScoreList*>(record));
  // Set after the result and the page, so whoever waits for 1 finds both filled.
  s.status = 1;
}

int RankOnTicket(int request, int result, void*) {
  RankSession& s = session();
  // The request is over whatever its outcome, so the session stops tracking it before the result
  // is examined.
  s.ticket_request = -1;
  if (result < 0) {
    s.status = result;
    return 0;
  }
  // A result that is not negative is the ticket's size in bytes; the same number sizes the buffer
  // and the fetch.
  void* ticket = RankAlloc(static_cast<uint32_t>(result));
  if (ticket == nullptr) {
    s.status = kRankErrAlloc;
    return 0;
  }
  const int32_t r = sceNpAuthGetTicket(request, ticket, static_cast<uint32_t>(result));
  if (r < 0) {
    RankFree(ticket);
    s.status = r;
    return 0;
  }
  // The old ticket is released only when the new one is completely fetched, so a failure on the
  // way leaves the old ticket and its size as a matching pair.
  RankFree(s.ticket);
  s.ticket = ticket;
  s.ticket_size = result;
  s.status = 1;
  return 0;
}

int32_t RankStartTicket(void) {
  RankSession& s = session();
  s.status = 0;
  // Static storage keeps the block in place after the return. It is assigned separately because an
  // initialiser on a static would run only once.
  static TicketParam param;
  param = {sizeof(TicketParam), {2, 1}, kServiceId, nullptr, 0, nullptr, RankOnTicket, &s};
  const int32_t r = sceNpAuthCreateStartRequest(&param);
  if (r < 0) {
    s.status = r;
    return r;
  }
  // A return that is not negative is the request's id, kept until RankOnTicket resets it to -1.
  s.ticket_request = r;
  return 0;
}

int32_t RankStartSsInfo(void) {
  RankSession& s = session();
  const char* host = GameRankSettings.host;
  // This exit and the online id failure below come before the status is touched, so they are
  // reported by the return value alone.
  if (host == nullptr || host[0] == '\0') return kRankErrNoUrl;
  const int32_t id = sceNpGetOnlineId(s.online_id);
  if (id < 0) return id;
  s.status = 0;
  snprintf(ss_info_url, sizeof ss_info_url, "https://%s:18443/talvokqrn7/ss.info", host);
  const RankSsInfoRequest request = {ss_info_url, RankOnResult, &s.user_data};
  return started(rkgGetSsInfo(&request, handle()), kRankKindServerInfo);
}

int32_t RankStartEula(void) {
  session().status = 0;
  const RankEulaRequest request = {kProduct, kVersion, -1, RankOnResult, &session().user_data};
  return started(rkgGetEula(&request, handle()), kRankKindEula);
}

int32_t RankStartLogin(void) {
  RankSession& s = session();
  s.status = 0;
  // Sends the session's own ticket pointer without copying it here, so the ticket must not be
  // replaced while the login still needs it.
  const RankLoginRequest request = {kProduct, kVersion, s.online_id, nullptr, nullptr, s.ticket, s.ticket_size,
                                    RankOnResult, &s.user_data};
  return started(rkgLogin(&request, handle()), kRankKindLogin);
}

int32_t RankStartInfo(void) {
  session().status = 0;
  const RankIdRequest request = id_request();
  return started(rkgGetInfo(&request, handle()), kRankKindInfo);
}

int32_t RankStartServerTime(void) {
  session().status = 0;
  const RankIdRequest request = id_request();
  return started(rkgGetServerTime(&request, handle()), kRankKindServerTime);
}

int32_t RankStartBoardList(int32_t first, int32_t count) {
  session().status = 0;
  // The board name is null because this request asks for a range of boards, not for one board's
  // scores.
  const RankListRequest request = list_request(nullptr, first, count);
  return started(rkgGetBoardList(&request, handle()), kRankKindBoardList);
}

int32_t RankStartScoreList(int32_t board, int32_t first, int32_t count) {
  RankSession& s = session();
  s.status = 0;
  // The name comes from the last board list, so RankReadBoards must have run. Boards 0-3 use their
  // listing name, not the registration one; an index outside the boards leaves the name null and
  // the request is still made.
  const char* name = nullptr;
  if (board >= 0 && board < kRankModes) name = s.listing_names[board];
  if (board >= kRankModes && board < kRankBoards) name = s.board_names[board];
  const RankListRequest request = list_request(name, first, count);
  return started(rkgGetScoreList(&request, handle()), kRankKindScoreList);
}

// The meaning of a, b and c depends on the number: a board list takes first and count in a and b,
// a score list takes board, first and count. Unused arguments are ignored, and an unknown number
// returns -1 without changing the session.
int32_t RankStartRequest(int32_t number, int32_t a, int32_t b, int32_t c) {
  switch (number) {
    case kRankRequestTicket: return RankStartTicket();
    case kRankRequestServerInfo: return RankStartSsInfo();
    case kRankRequestEula: return RankStartEula();
    case kRankRequestLogin: return RankStartLogin();
    case kRankRequestInfo: return RankStartInfo();
    case kRankRequestBoardList: return RankStartBoardList(a, b);
    case kRankRequestScoreList: return RankStartScoreList(a, b, c);
    case kRankRequestRegSaved: return RankStartRegSaved(a);
    case kRankRequestServerTime: return RankStartServerTime();
    case kRankRequestRegScore: return RankStartRegScore(a);
    default: return -1;
  }
}

}  // extern "C"
