// The server's operations: the server information document and the eight operations' answers
// to the record bodies the client posts, each request checked against what the client must
// send.
#include <cctype>
#include <cstdio>

#include "support/rank_test_server/rank_server_state.h"
#include "support/rank_test_server/rank_test_server.h"

namespace rank_server {
namespace {

constexpr std::uint16_t kProduct = 0x0010, kOnlineId = 0x0020, kVersion = 0x0050, kToken = 0x0060;
// The one list of names: the information document offers each of them, and operation_index()
// decides by it whether a page exists.
const char* const kOperations[] = {"login",         "regscore",     "uploaddata",   "geteula",
                                   "getinfo",       "getboardlist", "getscorelist", "getservertime"};
// The delimiter is the boundary of the Content-Type header with two more hyphens in front, and the
// closing one has two more at its end. Both strings must match byte for byte.
const std::string kHead =
    "-----------------------------YIJ_Wbyvmay_1h631t6il9vm9\r\nContent-Disposition: form-data; name=\"p\"\r\n\r\n";
const std::string kTail = "\r\n-----------------------------YIJ_Wbyvmay_1h631t6il9vm9--\r\n";
constexpr std::int32_t kAccepted = 0;
// Above the largest positive int32, so it is a negative number here; the record carries the same
// 32 bits.
constexpr std::int32_t kRegistered = static_cast<std::int32_t>(0x90000102);
const std::string kLicence = "Terms of the test server\r\nSecond line\nThird line";

// Login is what hands out the first password, and the licence is asked for without an account, so
// neither can carry a token.
bool takes_token(const std::string& operation) { return operation != "login" && operation != "geteula"; }

// Takes the records of `tag` from the front; the record, or none.
std::optional<Record> take(std::vector<Record>& records, std::uint16_t tag) {
  // Only the front record is looked at, which enforces the order. A missing record leaves the list
  // untouched, so the next check still finds its own.
  if (records.empty() || records.front().tag != tag) return std::nullopt;
  Record r = records.front();
  records.erase(records.begin());
  return r;
}

std::string hex(std::uint16_t tag) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", tag);
  return text;
}

// A password's record: its text and terminator, zeros to 8 bytes, enciphered.
Bytes password_record(const std::string& key, const std::string& password) {
  // Blowfish works on whole 8-byte blocks. A 33-character password is 34 bytes with its terminator
  // and is filled up to 40. The filler is zeros here, not the count used in records and tokens.
  Bytes b(password.begin(), password.end());
  b.push_back(0);
  while (b.size() % 8 != 0) b.push_back(0);
  encipher(key, b);
  return b;
}

void put_entry(BodyWriter& w, int rank, const std::string& name, std::int64_t score) {
  w.integer(0x4270, rank).text(0x0020, name);
  // Ten values go out under the tags 0x4500 to 0x4509: the score, then 17, then eight zeros. Five
  // texts follow under 0x4600 to 0x4604.
  for (int j = 0; j < 10; ++j) w.integer64(static_cast<std::uint16_t>(0x4500 + j), j == 0 ? score : j == 1 ? 17 : 0);
  const char* texts[] = {"12", "34", "5", "6", "20261230"};
  for (int j = 0; j < 5; ++j) w.text(static_cast<std::uint16_t>(0x4600 + j), texts[j]);
}

// One board: its name and the open, registration and results group values.
struct Board {
  // The name is sent as text and the three numbers as integer records by getboardlist.
  const char* name;
  int open, registration, results;
};
const Board kBoards[] = {
    {"survival_1", 1, 1, 1},     {"survival_t1", 1, 1, 0},       {"timeattackn_t2", 1, 0, 0},
    {"endurance_3", 1, 1, 1},    {"char", 1, 0, 1},              {"ruzi_121", 1, 1, 0},
    {"survivalwithaverylongname_4", 1, 1, 1},
};

}  // namespace

int operation_index(const std::string& operation) {
  for (int i = 0; i < static_cast<int>(std::size(kOperations)); ++i) {
    if (operation == kOperations[i]) return i;
  }
  // No such operation; Server::answer turns this into a 404.
  return -1;
}

std::string Server::ss_info_document() const {
  std::string urls, flags;
  for (const char* op : kOperations) {
    // An operation listed in plain_ is offered over http instead of https; the rest of its URL is
    // the same.
    const bool plain = std::find(plain_.begin(), plain_.end(), op) != plain_.end();
    urls += std::string("<gameapi_") + op + ">" + (plain ? "http://" : "https://") + settings_.host +
            ":18443/talvokqrn7/" + op + "</gameapi_" + op + ">";
    flags += std::string("<encapi_req_") + op + ">1</encapi_req_" + op + "><encapi_res_" + op + ">0x1</encapi_res_" + op +
             ">";
  }
  return "<ss>1</ss><msg3><lang1>Welcome to the test server</lang1><lang2>Second</lang2></msg3><gameurl3>" + urls +
         flags + "</gameurl3><browserurl3>https://" + settings_.host + "/</browserurl3><interval3>0x1E</interval3>" +
         "<fileenv3>" + base64(base64("env")) + "</fileenv3><msg1><lang1>Slot one</lang1></msg1>";
}

std::string Server::new_password(bool foreign) {
  // Shared by all servers in the process, so no two passwords are alike, even across servers.
  static int serial = 0;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%014d", ++serial);
  const std::string id = foreign ? std::string("SomeoneElse00001") : settings_.online_id;
  // The leading underscore matters: it ends the run of digits in a token, so check_token_record
  // can tell where the password begins.
  const std::string password = "_" + std::string("pw") + id + tail;
  passwords_.push_back(password);
  return password;
}

bool Server::take_fault(const std::string& operation, Fault fault) {
  // Faults are used strictly in the order they were queued. One waiting for "login" holds back a
  // later one for "getinfo" until the login has taken it.
  if (faults_.empty() || faults_.front().first != operation || faults_.front().second != fault) return false;
  faults_.pop_front();
  return true;
}

// Unwraps the multipart envelope, reads the records, checks those that operations share and then
// answers by name. An unreadable body ends with status 400, while a wrong or missing record is
// noted and the normal answer still goes out.
Bytes Server::answer_operation(const std::string& operation, const Bytes& sent, int& status) {
  status = 200;
  served_.push_back(operation);
  // Taken before the body is looked at, so a request that meets this fault is not checked at all.
  if (take_fault(operation, Fault::kStatus500)) {
    status = 500;
    return {};
  }
  // The multipart envelope around the record body, which travels as it is over HTTPS.
  const std::string text(sent.begin(), sent.end());
  // The size is tested first, so that the subtraction below cannot wrap and the head and tail
  // cannot overlap.
  if (text.size() < kHead.size() + kTail.size() || text.compare(0, kHead.size(), kHead) != 0 ||
      text.compare(text.size() - kTail.size(), kTail.size(), kTail) != 0) {
    problem(operation + ": the body is not in its multipart envelope");
    status = 400;
    return {};
  }
  const Bytes body(sent.begin() + static_cast<long>(kHead.size()), sent.end() - static_cast<long>(kTail.size()));
  std::optional<std::vector<Record>> read = read_body(body);
  if (!read) {
    problem(operation + ": the record body is not well formed");
    status = 400;
    return {};
  }
  std::vector<Record>& records = *read;
  // Takes the record from the front and compares its text. A missing record, one that is not a
  // text and a wrong value are all reported alike.
  const auto expect_text = [&](std::uint16_t tag, const std::string& want) {
    const std::optional<Record> r = take(records, tag);
    const std::optional<std::string> value = r ? text_of(*r) : std::nullopt;
    if (!value || *value != want) problem(operation + ": record " + hex(tag) + " is not \"" + want + "\"");
  };
  const auto expect_int = [&](std::uint16_t tag, std::int32_t want) {
    const std::optional<Record> r = take(records, tag);
    const std::optional<std::int32_t> value = r ? integer_of(*r) : std::nullopt;
    if (!value || *value != want) problem(operation + ": record " + hex(tag) + " is not " + std::to_string(want));
  };
  // These checks use up records as they go, so they must stay in the order the client sends them:
  // product, version, online id, token.
  expect_text(kProduct, "QXRV52804");
  expect_int(kVersion, 1);
  if (operation != "geteula") expect_text(kOnlineId, settings_.online_id);
  if (takes_token(operation)) {
    const std::optional<Record> token = take(records, kToken);
    if (!token) {
      problem(operation + ": no token");
    } else {
      check_token_record(operation, *token);
    }
  }
  BodyWriter w;
  if (operation == "login") {
    expect_int(0x2040, static_cast<std::int32_t>(settings_.ticket.size()));
    const std::optional<Record> ticket = take(records, 0x2010);
    // The value may end in padding, so only as many bytes as the ticket has are compared. The real
    // size was checked by the record before it.
    if (!ticket || Bytes(ticket->value.begin(), ticket->value.begin() + static_cast<long>(std::min(ticket->value.size(), settings_.ticket.size()))) != settings_.ticket) {
      problem("login: the ticket is not the one the sign-in service gave");
    }
    const std::optional<Record> mac = take(records, 0x0070);
    const Bytes station_mac = {0x02, 0, 0, 0, 0, 0x01};
    if (!mac || Bytes(mac->value.begin(), mac->value.begin() + 6) != station_mac) problem("login: not the console's MAC");
    const std::optional<Record> psid = take(records, 0x0071);
    if (!psid || psid->value.size() != 16) {
      problem("login: no OpenPSID");
    } else {
      // Kept so that secrets() can list it.
      psid_ = psid->value;
    }
    const bool foreign = take_fault(operation, Fault::kForeignPassword);
    password_ = new_password(foreign);
    w.integer(0x0000, kAccepted).integer(0x2020, 7).text(0x2030, "logged in")
        .bytes(kToken, password_record(settings_.token_key, password_));
    // A password made for someone else is not one to use: with password_ cleared, a later token
    // that carries it is reported.
    if (foreign) password_.clear();
  } else if (operation == "geteula") {
    expect_int(0x1050, -1);
    Bytes digest = md5(kLicence);
    // Spoils the digest after it was computed, so the text and its length stay right and only the
    // comparison fails.
    if (take_fault(operation, Fault::kBadDigest)) digest[0] ^= 0xFF;
    w.integer(0x0000, kAccepted).integer(0x1050, 1).integer(0x1000, 3)
        .integer(0x1030, static_cast<std::int32_t>(kLicence.size())).text(0x1020, kLicence).bytes(0x1010, digest);
  } else if (operation == "getinfo") {
    w.integer(0x0000, kAccepted).integer(0x3000, 2);
    w.marker(0x3010).text(0x3030, "News one").text(0x3040, "First line\r\nSecond line").marker(0x3020);
    w.marker(0x3010).text(0x3030, "News two").text(0x3040, "Only line").marker(0x3020);
  } else if (operation == "getboardlist") {
    expect_int(0x4000, 0);
    expect_int(0x4010, 20);
    // The count comes from the table, so it follows when a board is added.
    w.integer(0x0000, kAccepted).integer(0x4100, static_cast<std::int32_t>(std::size(kBoards))).integer(0x4110, 5);
    for (const Board& b : kBoards) {
      w.marker(0x4120).text(0x4140, b.name).integer(0x4173, b.open).integer(0x4176, b.registration)
          .integer(0x4179, b.results).marker(0x4130);
    }
  } else if (operation == "getscorelist") {
    expect_text(0x4140, "survival_1");
    expect_int(0x4000, 0);
    expect_int(0x4010, 10);
    // With the fault a fourth entry is sent while record 0x4200 still says 3, so the client gets
    // more than was announced.
    const int items = take_fault(operation, Fault::kExtraScoreItem) ? 4 : 3;
    w.integer(0x0000, kAccepted).integer(0x4200, 3).integer(0x4210, 99).integer(0x4220, 1);
    w.marker(0x4230);
    put_entry(w, 2, settings_.online_id, 4000);
    w.marker(0x4240).integer(0x42A0, 1).text(0x42B0, "survival_1");
    const char* names[] = {"First", "Second", "Third", "Fourth"};
    for (int i = 0; i < items; ++i) {
      w.marker(0x4250);
      // Ranks run from 1 and scores fall by 1000: 5000, 4000, 3000, and 2000 for the extra one.
      // The player's own entry above repeats rank 2 and its 4000.
      put_entry(w, i + 1, names[i], 5000 - 1000 * i);
      w.marker(0x4260);
    }
  } else if (operation == "regscore") {
    // The client's choices are not judged here but gathered into registrations_.
    Registration reg;
    const auto text_at = [&](std::uint16_t tag) {
      // A missing record and one that is not a text both give an empty string.
      const std::optional<Record> r = take(records, tag);
      return r ? text_of(*r).value_or("") : std::string();
    };
    reg.board = text_at(0x4140);
    reg.entry = text_at(0x42B0);
    // Only the record's presence counts; its value is not read.
    if (take(records, 0x4280)) reg.note = true;
    for (int j = 0; j < 10; ++j) {
      const std::optional<Record> r = take(records, static_cast<std::uint16_t>(0x4500 + j));
      const std::optional<std::int64_t> v = r ? integer64_of(*r) : std::nullopt;
      if (!v) problem("regscore: value " + std::to_string(j) + " is missing");
      // A missing value is noted and stored as 0, so values always has ten items and item j
      // belongs to tag 0x4500 + j.
      reg.values.push_back(v.value_or(0));
    }
    for (int j = 0; j < 10; ++j) {
      const std::optional<Record> r = take(records, static_cast<std::uint16_t>(0x4600 + j));
      // These texts are optional: an absent one is passed over without a problem, and a malformed
      // one leaves a visible mark.
      if (r) reg.value_texts[j] = text_of(*r).value_or("<not a text>");
    }
    registrations_.push_back(reg);
    w.integer(0x0000, kRegistered).integer(0x4270, 3).integer(0x42A0, 4);
  } else if (operation == "getservertime") {
    // The token of this request was checked above against the old password. From here on tokens
    // must carry the new one.
    password_ = new_password(false);
    w.integer(0x0000, kAccepted).date(0x5000, 2026, 12, 30, 14, 5, 9)
        .bytes(kToken, password_record(settings_.token_key, password_));
  } else {
    // A name from the list without a branch above ends here, as "uploaddata" does.
    problem("an operation the client has no call for: " + operation);
    status = 404;
    return {};
  }
  // Whatever the checks did not take is left over, either unexpected or out of order; the first
  // such tag is named.
  if (!records.empty()) problem(operation + ": a record the operation does not send: " + hex(records.front().tag));
  return w.finish();
}

// A token: four letters, the seconds since the password came, the password; its terminator
// and the padding bytes holding their count, enciphered with the token key.
void Server::check_token_record(const std::string& operation, const Record& record) {
  Bytes token = record.value;
  // Must be whole cipher blocks, from 8 to 48 bytes, before it is deciphered.
  if (token.size() % 8 != 0 || token.empty() || token.size() > 48) {
    problem(operation + ": a token of " + std::to_string(token.size()) + " bytes");
    return;
  }
  decipher(settings_.token_key, token);
  const auto zero = std::find(token.begin(), token.end(), 0);
  const std::string text(token.begin(), zero);
  // The number of bytes after the terminator, which each of them must hold. Four letters, three
  // digits and a 33-character password take 41 bytes with the terminator, so a 48-byte token ends
  // in seven 07s.
  const std::size_t padding = static_cast<std::size_t>(token.end() - zero) - 1;
  for (auto at = zero + 1; at != token.end(); ++at) {
    if (*at != padding) problem(operation + ": the token's padding");
  }
  std::size_t at = 0;
  while (at < 4 && at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
  // For "abcd12_pw..." the letters end at 4 and the digits at 6, and the rest must be the whole
  // current password.
  std::size_t digits = at;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (at != 4 || digits == at) problem(operation + ": the token does not begin with four letters and the seconds");
  if (text.substr(digits) != password_) problem(operation + ": the token does not carry the current password");
}

}  // namespace rank_server
