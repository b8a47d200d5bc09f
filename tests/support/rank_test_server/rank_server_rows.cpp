// The platform calls the server answers in the host's place: the network libraries and the
// access point (whose handler it calls when the connection dialog closes and when asked to
// disconnect), the HTTP and SSL libraries over its requests, the sign-in service and the
// connection and sign-in dialogs.
#include <functional>
#include <string_view>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "support/rank_test_server/rank_server_state.h"
#include "support/rank_test_server/rank_test_server.h"
#include "talvok/kernel/interrupts.h"

namespace rank_server {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

namespace {

// The answer to a request id that is not known or not yet answered, and to the rows that ask for
// error details or the response headers.
constexpr u32 kRefused = 0x80431001;
constexpr int kVisible = 2, kFinished = 3, kShutdown = 4;
constexpr int kApctlGotAddress = 4, kApctlDisconnected = 0, kApctlEventRequested = 5, kApctlEventError = 6;
constexpr u32 kDropError = 0x80410A0F;
const std::string kUserAgent = "PSPApplication QwInethttp/1.63 (J-ZK4418-QXRV52804_00-CMNRKTALVOKQRN70/0000000001)";

// The server that the hooks and dialog handlers work for, as neither is passed one. install() sets
// it and that server's destructor clears it. The dialog handlers use it without a check, so they
// may run only while it is set.
Server* serving = nullptr;

// Reads up to the terminator, the limit or the end of readable memory, whichever comes first. Text
// cut short is returned without an error.
std::string guest_text(Runtime& runtime, u32 address, u32 limit = 4096) {
  std::string text;
  for (u32 at = address; at < address + limit && runtime.memory.in_range(at, 1); ++at) {
    const char c = static_cast<char>(runtime.memory.load8(at));
    if (c == '\0') break;
    text += c;
  }
  return text;
}

// `count` must not exceed the size of `bytes`; the callers resize or take the minimum first.
void put_bytes(Runtime& runtime, u32 address, const Bytes& bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) runtime.memory.store8(address + static_cast<u32>(i), bytes[i]);
}

}  // namespace

// The handlers behind the calls. answer() is the hook's entry: it counts the call, finds its
// handler by name and lets it read its arguments from a0 onwards and leave its result in v0.
// Handlers share the server's state_, where a request lives from its creation, through headers,
// sent bytes, status and reads, until it is deleted. What the client does wrong is mostly noted
// with problem() while the call still succeeds, so that a test sees the whole exchange.
struct Rows {
  // The access point's handler, run on the calling thread before its call returns `result`.
  static void call_handler(Server& s, Runtime& runtime, AllegrexContext& ctx, int old_state, int new_state, int event,
                           u32 result, u32 error = 0) {
    // Without a handler there is no guest code to run, so the result is given at once.
    if (s.state_->apctl_handler == 0) {
      ctx.v0() = result;
      return;
    }
    const u32 args[4] = {static_cast<u32>(old_state), static_cast<u32>(new_state), static_cast<u32>(event), error};
    // The result goes into v0 only after the guest handler has returned, because guest code is
    // free to overwrite that register.
    talvok::call_guest(runtime, ctx, s.state_->apctl_handler, args,
                       [result](Runtime&, AllegrexContext& c, u32) { c.v0() = result; });
  }

  // The pointer refers into a std::map, so it stays valid while other requests come and go, until
  // this one is deleted.
  static Server::Request* request(Server& s, u32 id) {
    const auto it = s.state_->requests.find(static_cast<kelprun::i32>(id));
    return it == s.state_->requests.end() ? nullptr : &it->second;
  }

  // The request a row names and whether it may be used: known, and answered when `answered`.
  static Server::Request* usable(Server& s, AllegrexContext& ctx, bool answered) {
    // On failure v0 already holds the refusal, so a caller that gets null has only to return.
    Server::Request* r = request(s, ctx.a0());
    if (r == nullptr || (answered && !r->answered)) {
      ctx.v0() = kRefused;
      return nullptr;
    }
    return r;
  }

  static void https_init(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    // Exactly one certificate is expected. The list's first word points to a descriptor, which
    // holds the text's address and then its size with the terminator counted.
    const u32 count = ctx.a0(), list = ctx.a1();
    const u32 descriptor = count == 1 ? runtime.memory.load32(list) : 0;
    const std::string certificate = descriptor != 0 ? guest_text(runtime, runtime.memory.load32(descriptor), 65536) : "";
    if (count != 1 || certificate != s.settings_.root_certificate ||
        runtime.memory.load32(descriptor + 4) != certificate.size() + 1) {
      s.problem("sceHttpsInit: not the ranking server's root certificate");
    }
    ctx.v0() = 0;
  }

  static void https_disable_option(Server& s, Runtime&, AllegrexContext& ctx) {
    s.problem("sceHttpsDisableOption: the certificate's checks were switched off");
    ctx.v0() = 0;
  }

  static void create_template(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    if (guest_text(runtime, ctx.a0()) != kUserAgent) s.problem("sceHttpCreateTemplate: not the game's user agent");
    // Each template gets the same id, 1, since nothing about a template is kept.
    ctx.v0() = 1;
  }

  static void create_connection(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    // Connections and requests draw from one counter that starts at 100, so a first connection is
    // 100 and its request 101, and an id of one kind is never also an id of the other.
    const kelprun::i32 id = s.state_->next_id++;
    s.state_->connections[id] = guest_text(runtime, ctx.a1());
    ctx.v0() = static_cast<u32>(id);
  }

  static void create_request(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::State& st = *s.state_;
    const kelprun::i32 id = st.next_id++;
    Server::Request& r = st.requests[id];
    r.method = static_cast<int>(ctx.a1());
    r.url = guest_text(runtime, ctx.a2());
    // The request exists even when its connection does not; the mistake is only noted.
    if (st.connections.count(static_cast<kelprun::i32>(ctx.a0())) == 0) s.problem("a request without its connection");
    ctx.v0() = static_cast<u32>(id);
  }

  static void add_header(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::Request* r = usable(s, ctx, false);
    if (r == nullptr) return;
    r->headers.emplace_back(guest_text(runtime, ctx.a1()), guest_text(runtime, ctx.a2()));
    ctx.v0() = 0;
  }

  static void send_request(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::Request* r = usable(s, ctx, false);
    if (r == nullptr) return;
    // Bytes are appended, so a body sent in several calls adds up to one. It is examined only when
    // the status is asked for.
    for (u32 i = 0; i < ctx.a2(); ++i) r->sent.push_back(runtime.memory.load8(ctx.a1() + i));
    ctx.v0() = 0;
  }

  // The request is answered when its status is first asked for.
  static void status_code(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::Request* r = usable(s, ctx, false);
    if (r == nullptr) return;
    // The answer is worked out once. Asking again returns the stored status and does not use up
    // another queued fault.
    if (!r->answered) s.answer(*r);
    runtime.memory.store32(ctx.a1(), static_cast<u32>(r->status));
    ctx.v0() = 0;
    if (!r->drops) return;
    // Cleared before the handler runs, so that asking for the status again does not report a
    // second disconnection.
    r->drops = false;
    call_handler(s, runtime, ctx, kApctlGotAddress, kApctlDisconnected, kApctlEventError, 0, kDropError);
  }

  static void content_length(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::Request* r = usable(s, ctx, true);
    if (r == nullptr) return;
    // The length is 64 bits wide, stored as two words with the low one first. A huge_length
    // replaces the body's size without any such body being made.
    const std::uint64_t length = r->huge_length != 0 ? r->huge_length : r->body.size();
    runtime.memory.store32(ctx.a1(), static_cast<u32>(length));
    runtime.memory.store32(ctx.a1() + 4, static_cast<u32>(length >> 32));
    ctx.v0() = 0;
  }

  static void read_data(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Server::Request* r = usable(s, ctx, true);
    if (r == nullptr) return;
    // A client that honours the announced length never gets here. The read is noted and then
    // served from the real body.
    if (r->huge_length != 0) s.problem("a body read that its length should have refused: " + r->url);
    // Gives what is left when less than the wanted count remains: a 10-byte body read 4 bytes at a
    // time returns 4, 4, 2 and then 0, which marks the end.
    const std::size_t n = std::min<std::size_t>(ctx.a2(), r->body.size() - r->read_at);
    for (std::size_t i = 0; i < n; ++i) runtime.memory.store8(ctx.a1() + static_cast<u32>(i), r->body[r->read_at + i]);
    r->read_at += n;
    ctx.v0() = static_cast<u32>(n);
  }

  static void delete_request(Server& s, Runtime&, AllegrexContext& ctx) {
    // Erasing an id that is not there does nothing, so deleting twice also answers 0.
    s.state_->requests.erase(static_cast<kelprun::i32>(ctx.a0()));
    ctx.v0() = 0;
  }

  static void delete_connection(Server& s, Runtime&, AllegrexContext& ctx) {
    s.state_->connections.erase(static_cast<kelprun::i32>(ctx.a0()));
    ctx.v0() = 0;
  }

  static void refused(Server&, Runtime&, AllegrexContext& ctx) { ctx.v0() = kRefused; }

  static void online_id(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    Bytes id(s.settings_.online_id.begin(), s.settings_.online_id.end());
    // The guest always receives 20 bytes: a shorter id is filled with zeros and a longer one is
    // cut.
    id.resize(20, 0);
    put_bytes(runtime, ctx.a0(), id, id.size());
    ctx.v0() = 0;
  }

  // The ticket's callback runs on the calling thread before the request's id is returned.
  static void ticket_request(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    const u32 param = ctx.a0();
    // The parameter block is 36 bytes and begins with its own size. The word at 12 points to the
    // text compared below, 28 holds the callback and 32 the argument handed back to it.
    const u32 callback = runtime.memory.load32(param + 28), argument = runtime.memory.load32(param + 32);
    if (runtime.memory.load32(param) != 36 || guest_text(runtime, runtime.memory.load32(param + 12)) != "YB7654-BZDO29478_28") {
      s.problem("sceNpAuthCreateStartRequest: not the game's ticket request");
    }
    constexpr u32 kTicketRequest = 7;
    // The callback gets the request's id, the ticket's size, the caller's argument and 0. The same
    // id is then the call's result, so the callback sees it before the caller does.
    const u32 args[4] = {kTicketRequest, static_cast<u32>(s.settings_.ticket.size()), argument, 0};
    talvok::call_guest(runtime, ctx, callback, args, [](Runtime&, AllegrexContext& c, u32) { c.v0() = kTicketRequest; });
  }

  static void ticket(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    // Copies no more than the guest's buffer size in a2, so a small buffer gets only the ticket's
    // beginning.
    put_bytes(runtime, ctx.a1(), s.settings_.ticket, std::min<std::size_t>(ctx.a2(), s.settings_.ticket.size()));
    ctx.v0() = 0;
  }

  static void apctl_add_handler(Server& s, Runtime&, AllegrexContext& ctx) {
    // One handler is held; adding another replaces it.
    s.state_->apctl_handler = ctx.a0();
    ctx.v0() = 1;
  }

  static void apctl_disconnect(Server& s, Runtime& runtime, AllegrexContext& ctx) {
    call_handler(s, runtime, ctx, kApctlGotAddress, kApctlDisconnected, kApctlEventRequested, 0);
  }

  using Handler = void (*)(Server&, Runtime&, AllegrexContext&);
  // Ties a call's name to the function that answers it; the names are compared in full.
  struct Row {
    std::string_view name;
    Handler handler;
  };

  // The rows with an answer of their own; the other network, HTTP, SSL and sign-in rows (the
  // libraries' starts and ends, the template's settings, the aborts) answer 0.
  static constexpr Row kRows[] = {
      {"sceNetApctlAddHandler", apctl_add_handler},
      {"sceNetApctlDisconnect", apctl_disconnect},
      {"sceHttpsInit", https_init},
      {"sceHttpsDisableOption", https_disable_option},
      {"sceHttpCreateTemplate", create_template},
      {"sceHttpCreateConnectionWithURL", create_connection},
      {"sceHttpCreateRequestWithURL", create_request},
      {"sceHttpAddExtraHeader", add_header},
      {"sceHttpSendRequest", send_request},
      {"sceHttpGetStatusCode", status_code},
      {"sceHttpGetContentLength", content_length},
      {"sceHttpReadData", read_data},
      {"sceHttpDeleteRequest", delete_request},
      {"sceHttpDeleteConnection", delete_connection},
      {"sceHttpGetNetworkErrno", refused},
      {"sceHttpsGetSslError", refused},
      {"sceHttpGetAllHeader", refused},
      {"sceNpGetOnlineId", online_id},
      {"sceNpAuthCreateStartRequest", ticket_request},
      {"sceNpAuthGetTicket", ticket},
  };

  static bool served_family(std::string_view name) {
    // The ad hoc names also begin with "sceNet", so they are ruled out first and left to the hook
    // that was there before.
    const bool adhoc = name.rfind("sceNetAdhoc", 0) == 0;
    return !adhoc && (name.rfind("sceNet", 0) == 0 || name.rfind("sceHttp", 0) == 0 ||
                      name.rfind("sceSsl", 0) == 0 || name.rfind("sceNp", 0) == 0);
  }

  // Returns whether the call was answered. The table comes first, then the families that answer 0,
  // then the earlier hook; without a serving server nothing is answered.
  static bool answer(Runtime& runtime, AllegrexContext& ctx, const talvok::NetCallEntry& row) {
    Server* s = serving;
    if (s == nullptr) return false;
    const std::string_view name = row.name;
    // Counted before the lookup, so calls_of() also knows the calls that are passed on to the
    // earlier hook.
    s->calls_[row.name] += 1;
    for (const Row& r : kRows) {
      if (r.name != name) continue;
      r.handler(*s, runtime, ctx);
      return true;
    }
    if (served_family(name)) {
      ctx.v0() = 0;
      return true;
    }
    // The hook found at installation still gets the calls this server does not play, and its
    // verdict is passed back.
    const auto& previous = s->state_->previous.answer;
    return previous && previous(runtime, ctx, row);
  }

  // A dialog that opens visible, finishes with result 0 on its update and closes after its
  // shutdown; the connection dialog's close gives the access point an address.
  static void install_dialog(Runtime& runtime, Dialog Server::State::*which, const u32 nids[4], bool connects) {
    // The four ids stand in the order start, status, update, shutdown. Starting keeps the
    // parameter block's address, and its result word at offset 28 holds 0xFFFFFFFF until the
    // update writes the real one.
    kelprun::register_hle(runtime, "sceUtility", nids[0], [which](Runtime& r, AllegrexContext& ctx) {
      Dialog& d = serving->state_->*which;
      d.block = ctx.a0();
      d.status = kVisible;
      r.memory.store32(d.block + 28, 0xFFFFFFFF);
      ctx.v0() = 0;
    });
    kelprun::register_hle(runtime, "sceUtility", nids[1], [which, connects](Runtime& r, AllegrexContext& ctx) {
      Dialog& d = serving->state_->*which;
      // Shutdown is never reported as 4: the first status call after it returns 0 and closes the
      // dialog. A client that does every step sees 2, then 3, then 0.
      if (d.status != kShutdown) {
        ctx.v0() = static_cast<u32>(d.status);
        return;
      }
      d.status = 0;
      // Only a connection dialog that succeeded moves the access point from state 3 to 4. After a
      // failure it closes without calling the handler.
      if (connects && serving->settings_.netconf_result == 0) {
        call_handler(*serving, r, ctx, 3, kApctlGotAddress, 0, 0);
      } else {
        ctx.v0() = 0;
      }
    });
    kelprun::register_hle(runtime, "sceUtility", nids[2], [which, connects](Runtime& r, AllegrexContext& ctx) {
      Dialog& d = serving->state_->*which;
      // Only a visible dialog is finished, so further updates do not write the result again. The
      // sign-in dialog's result is always 0.
      if (d.status == kVisible) {
        r.memory.store32(d.block + 28, connects ? static_cast<u32>(serving->settings_.netconf_result) : 0);
        d.status = kFinished;
      }
      ctx.v0() = 0;
    });
    kelprun::register_hle(runtime, "sceUtility", nids[3], [which](Runtime&, AllegrexContext& ctx) {
      Dialog& d = serving->state_->*which;
      // A shutdown that comes before the dialog has finished changes nothing, though it also
      // answers 0.
      if (d.status == kFinished) d.status = kShutdown;
      ctx.v0() = 0;
    });
  }
};

// The server owns state_ through a plain pointer, which the destructor deletes.
Server::Server(Settings settings) : settings_(std::move(settings)), state_(new State) {}

Server::~Server() {
  // Only the server still in charge puts the earlier hooks back; one that was replaced must not
  // undo its successor's. They are stored in state_, so this comes before the delete.
  if (serving == this) {
    talvok::set_net_answer_hooks(state_->previous);
    serving = nullptr;
  }
  delete state_;
}

void Server::install(Runtime& runtime) {
  serving = this;
  // Saved before anything changes, for the destructor and for the calls passed on. The new set
  // starts as a copy, so hooks other than `answer` stay as they were.
  state_->previous = talvok::net_answer_hooks();
  talvok::NetAnswerHooks hooks = state_->previous;
  hooks.answer = Rows::answer;
  talvok::set_net_answer_hooks(std::move(hooks));
  const u32 netconf[4] = {0x4DB1E739, 0x6332AA39, 0x91E70E35, 0xF88155F6};
  const u32 signin[4] = {0x16D02AF0, 0x86ABDB1B, 0xF3FBC572, 0xE19C97D6};
  Rows::install_dialog(runtime, &State::netconf, netconf, true);
  Rows::install_dialog(runtime, &State::signin, signin, false);
}

void Server::answer(Request& r) {
  // Set before any early return, because a 404 is an answer too and must not be worked out again.
  r.answered = true;
  const std::string root = "https://" + settings_.host + ":18443/talvokqrn7/";
  if (r.url.rfind(root, 0) != 0) {
    problem("a request outside the ranking server: " + r.url);
    r.status = 404;
    return;
  }
  // What follows the root is the operation's name: a URL ending in "/talvokqrn7/login" gives
  // "login".
  const std::string operation = r.url.substr(root.size());
  // A huge-length fault announces one byte more than these sizes: 65,537 for the document and
  // 1,048,577 for an operation.
  constexpr std::uint64_t kDocumentTaken = 64 * 1024, kAnswerTaken = 1024 * 1024;
  if (operation == "ss.info") {
    served_.push_back(operation);
    const std::string text = base64(ss_info_document()) + "\n";
    r.body.assign(text.begin(), text.end());
    r.status = 200;
    if (take_fault(operation, Fault::kHugeLength)) r.huge_length = kDocumentTaken + 1;
    // The document is still complete; status_code() acts on this flag after it has stored the
    // status.
    r.drops = take_fault(operation, Fault::kDropConnection);
    return;
  }
  if (operation_index(operation) < 0) {
    r.status = 404;  // a page the server does not have
    return;
  }
  const bool typed = r.headers.size() == 1 && r.headers[0].first == "Content-Type" &&
                     r.headers[0].second ==
                         "multipart/form-data; boundary=---------------------------YIJ_Wbyvmay_1h631t6il9vm9";
  // A wrong method or content type is noted, but the operation is answered all the same.
  if (r.method != 1 || !typed) problem(operation + ": not a multipart POST");
  r.body = answer_operation(operation, r.sent, r.status);
  if (take_fault(operation, Fault::kHugeLength)) r.huge_length = kAnswerTaken + 1;
}

int Server::calls_of(const std::string& name) const {
  // Uses find because the function is const and cannot add an entry; a call never made counts as
  // 0.
  const auto it = calls_.find(name);
  return it == calls_.end() ? 0 : it->second;
}

std::vector<std::string> Server::secrets() const {
  std::vector<std::string> all = {settings_.body_key, settings_.token_key,
                                  std::string(settings_.ticket.begin(), settings_.ticket.end()),
                                  to_hex(settings_.ticket)};
  // Before a login has delivered it there is no psid_, and adding it then would put empty strings
  // in the list.
  if (!psid_.empty()) {
    all.emplace_back(psid_.begin(), psid_.end());
    all.push_back(to_hex(psid_));
  }
  // Holds each password ever issued, replaced and foreign ones too, as text and as hex.
  for (const std::string& p : passwords_) {
    all.push_back(p);
    all.push_back(to_hex(Bytes(p.begin(), p.end())));
  }
  return all;
}

}  // namespace rank_server
