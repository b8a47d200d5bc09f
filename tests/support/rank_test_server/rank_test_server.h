#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/rank_test_server/rank_records.h"
#include "support/rank_test_server/rank_test_root.h"

namespace kelprun {
class Runtime;
}

// An online ranking server for booted test programs, in the process: it answers the game's
// network, access point, HTTP, SSL and sign-in calls and the connection and sign-in dialogs
// in the host's place (no socket), serves the server information and the eight operations
// with their records, checks every request body, token and header it is sent, hands out
// temporary passwords and misbehaves on request.
namespace rank_server {

// What the installation shares with the server.
struct Settings {
  std::string host = "ranking.test";
  std::string body_key = "TestBodyKeyOf20Bytes";
  std::string token_key = "TestTokenKey16By";
  std::string online_id = "TalvokTester0001";
  std::string root_certificate = kTestRootCertificate;  // PEM text for the HTTPS library
  Bytes ticket = Bytes(80, 0x5A);
  int netconf_result = 0;  // 1 or 2: the user cancels the connection dialog
};

// A misbehaviour, applied to the next request of its operation.
enum class Fault {
  kStatus500,        // HTTP status 500, no body
  kExtraScoreItem,   // a score list with one item more than it announces
  kBadDigest,        // a licence whose digest does not match its text
  kForeignPassword,  // a log-in answer whose new password is another user's
  kDropConnection,   // the access point loses its address (error 0x80410A0F) as it answers
  kHugeLength,       // a content length one byte past what the client takes (64 KiB for the
                     // server information, 1 MiB for an answer); the body must not be read
};

// One registration as the server read it.
struct Registration {
  std::string board, entry;
  std::vector<std::int64_t> values;           // 0x4500-0x4509
  std::map<int, std::string> value_texts;     // j -> 0x4600 + j
  bool note = false;
};

// The index of an operation's word ("login" 0 ... "getservertime" 7); -1 for others.
int operation_index(const std::string& operation);

class Server {
 public:
  explicit Server(Settings settings);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Answers the rows and dialogs of `runtime` from now on (after the host's services are
  // installed); the answer hook in place before stays behind this one.
  void install(kelprun::Runtime& runtime);

  // Misbehaviours, each taken by the next request of its operation ("geteula", ...).
  void add_fault(const std::string& operation, Fault fault) { faults_.push_back({operation, fault}); }
  // Operations whose URL the server information gives as "http:".
  void plain_http(const std::string& operation) { plain_.push_back(operation); }

  const Settings& settings() const { return settings_; }
  // What the server found wrong in what it was sent; empty when every request was right.
  const std::vector<std::string>& problems() const { return problems_; }
  // The operations served, in order ("ss.info", "login", ...), and the registrations.
  const std::vector<std::string>& served() const { return served_; }
  const std::vector<Registration>& registrations() const { return registrations_; }
  // The platform calls answered, by name.
  const std::map<std::string, int>& calls() const { return calls_; }
  int calls_of(const std::string& name) const;
  // The server information's body as it is sent (Base64 and its last byte).
  std::size_t ss_info_size() const { return base64(ss_info_document()).size() + 1; }
  // Every secret the client holds or was handed, to look for in what it printed.
  std::vector<std::string> secrets() const;

  // The services behind the rows (rank_server_rows.cpp).
  struct Request;
  struct State;

 private:
  friend struct Rows;
  void answer(Request& request);
  Bytes answer_operation(const std::string& operation, const Bytes& body, int& status);
  bool take_fault(const std::string& operation, Fault fault);
  std::string ss_info_document() const;
  std::string new_password(bool foreign);
  void check_token_record(const std::string& operation, const Record& token);
  void problem(const std::string& text) { problems_.push_back(text); }

  Settings settings_;
  std::deque<std::pair<std::string, Fault>> faults_;
  std::vector<std::string> plain_;
  std::vector<std::string> problems_, served_;
  std::vector<Registration> registrations_;
  std::map<std::string, int> calls_;
  std::vector<std::string> passwords_;  // every temporary password handed out
  std::string password_;                // the current one ("" before the log-in)
  Bytes psid_;                          // the OpenPSID the log-in sent
  State* state_;
};

}  // namespace rank_server
