// A ranking session on the booted kernel against the in-process test server: the connection,
// the client, every operation with what the script and the widgets read of it, both
// registrations as the server read them, and the stop; then the failures, one table in a
// second run. The server checks every body, token and header it is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_rank_server_booted_program_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/rank_test_server/rank_test_server.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// Boots a guest program that plays one numbered ranking scenario against the in-process server and
// leaves a stream of result words, which the tests then check. The server's settings go in as
// input bytes; the words, the printed text and the stop reason come back in a BootedRun. Words
// reads the stream strictly in order, so the expectations must follow the guest's order of
// writing, and one read too many or too few shifts all that follow. What the server recorded, such
// as requests, registrations and problems, is checked separately from the guest's own account.
constexpr u32 kMark = 0xEE;
// Session statuses that the tests name; the earlier steps of a connection appear below as the
// plain numbers 1, 2 and 4.
constexpr u32 kConnected = 5, kDisconnecting = 8, kFinished = 9;

struct BootedRun {
  std::vector<u32> words;
  std::string out;
  std::string stop;
};

// The installation's settings as the program reads them: the run, then four texts.
std::vector<u8> input_of(u8 run, const rank_server::Settings& s) {
  // Each text keeps its closing zero, which is how the four can be told apart, and the length
  // counts those zeros. Texts of 2, 1, 0 and 0 characters make 3 + 2 + 1 + 1 = 7 bytes.
  std::string texts;
  for (const std::string* text : {&s.host, &s.body_key, &s.token_key, &s.root_certificate}) texts += *text + '\0';
  std::vector<u8> input = {run};
  const u32 length = static_cast<u32>(texts.size());
  // The length goes out low byte first, so 7 becomes 07 00 00 00 between the run number and the
  // texts.
  for (int i = 0; i < 4; ++i) input.push_back(static_cast<u8>(length >> (8 * i)));
  input.insert(input.end(), texts.begin(), texts.end());
  return input;
}

// Runs one scenario to its end and gathers its output. The install callback holds the server by
// reference, so the server must outlive the run; the tests also query it afterwards.
BootedRun boot(rank_server::Server& server, u8 run) {
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_display(runtime);
    talvok::install_ge(runtime);
    talvok::install_utility(runtime);
    talvok::install_net(runtime);
    server.install(runtime);
  };
  // Display and network state lives outside the runtime, and one test process boots several times,
  // so what an earlier boot left is dropped first.
  talvok::reset_display_state();
  talvok::reset_net_answers();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const std::vector<u8> input = input_of(run, server.settings());
  const test_support::RecompiledRun result =
      test_support::run_booted(game_rank_server_booted_program_program(), install, 400000000, {}, input);
  BootedRun out;
  // Fetching the text also ends the capture, so it comes before any assertion prints. Standard
  // output stands first in the joined text, then standard error; the order between lines of the
  // two streams is lost.
  out.out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  out.stop = result.stop_reason;
  talvok::reset_utility();
  // The result is bytes; the division drops an incomplete word at the end, and the copy takes
  // exactly the whole words.
  out.words.resize(result.result.size() / 4);
  std::memcpy(out.words.data(), result.result.data(), out.words.size() * 4);
  return out;
}

// Reads the words in order.
struct Words {
  // A reference, not a copy: the BootedRun must live as long as its reader.
  const std::vector<u32>& w;
  std::size_t at = 0;
  // The bounds-checked at() throws when the guest wrote fewer words than a test reads, which fails
  // the test instead of reading past the vector.
  u32 next() { return w.at(at++); }
  // Collects statuses up to the mark and steps over it, so the next read is the word behind it.
  // Without a mark the walk runs to the end of the words and throws.
  std::vector<u32> until_mark() {
    std::vector<u32> seen;
    while (w.at(at) != kMark) seen.push_back(w.at(at++));
    ++at;
    return seen;
  }
  // The debug console's text that closes the words.
  std::string console() {
    const u32 bytes = next();
    std::string text(bytes, '\0');
    // Four characters are packed in a word, low byte first. A text of 6 bytes takes two words, and
    // the test on i + j keeps the last word's two filling bytes out.
    for (u32 i = 0; i < bytes; i += 4) {
      const u32 word = next();
      for (u32 j = 0; j < 4 && i + j < bytes; ++j) text[i + j] = static_cast<char>(word >> (8 * j));
    }
    return text;
  }
  // An operation's start (0) and the status it ended with.
  void expect_done(const char* what) {
    // Both words are read even if the first is wrong, so one failed operation does not put the
    // later reads out of step.
    EXPECT_EQ(next(), 0u) << what << " started";
    EXPECT_EQ(next(), 1u) << what << " answered";
  }
};

// Nothing the client holds as a secret, as it stands or in hexadecimal, in what it printed.
void expect_no_secret(const std::string& printed, const rank_server::Server& server) {
  for (const std::string& secret : server.secrets()) {
    EXPECT_EQ(printed.find(secret), std::string::npos) << "a secret in the output";
  }
}

// Walks through the guest's record of a whole session, then compares it with the server's: the
// operations refused with -105 must have left no request there, and the registrations must carry
// the values the guest sent.
TEST(RankServerBooted, AWholeSessionAgainstTheTestServer) {
  rank_server::Server server({});
  const BootedRun run = boot(server, 0);
  // A run that stopped for another reason may have left its words incomplete, so nothing is read
  // from them.
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  Words w{run.words};
  EXPECT_EQ(w.until_mark(), (std::vector<u32>{1, 2, 4, kConnected})) << "connection dialog, sign-in, on line";
  EXPECT_EQ(w.next(), 0u) << "RankClientInit";
  EXPECT_EQ(w.next(), static_cast<u32>(-105)) << "an operation before the server information";
  EXPECT_EQ(w.next(), static_cast<u32>(-105)) << "is its status";
  w.expect_done("ticket");
  EXPECT_EQ(w.next(), server.settings().ticket.size());
  w.expect_done("server information");
  EXPECT_EQ(w.next(), 1u) << "server status";
  EXPECT_EQ(w.next(), static_cast<u32>('W')) << "message lang1 of slot 3";
  w.expect_done("log-in");
  EXPECT_EQ(w.next(), 7u) << "the log-in's 0x2020 value";
  w.expect_done("licence");
  EXPECT_EQ(w.next(), 48u) << "the licence's characters";
  EXPECT_EQ(w.next(), 3u) << "and lines";
  w.expect_done("news");
  EXPECT_EQ(w.next(), 2u);
  EXPECT_EQ(w.next(), 2u) << "news 0's text B has two lines";
  EXPECT_EQ(w.next(), static_cast<u32>('N'));
  w.expect_done("board list");
  EXPECT_EQ(w.next(), 7u);
  EXPECT_EQ(w.next(), 0u) << "RankReadBoards";
  // Boards with results: survival (0), endurance (3) and "char" (8); the name too long for
  // its slot is skipped.
  const u32 unlocks = w.next();
  // The nine bits form three groups of three, six apart within a group: 0, 6, 12; 5, 11, 17; and
  // 3, 9, 15. Together they make 0x29A69. Comparing the whole word also shows that the skipped
  // board set no bit.
  const u32 expected = 1u << 0 | 1u << 6 | 1u << 12 | 1u << 5 | 1u << 11 | 1u << 17 | 1u << 3 | 1u << 9 | 1u << 15;
  EXPECT_EQ(unlocks, expected) << std::hex << unlocks;
  EXPECT_EQ(w.next(), 1u) << "endurance's results set unlock 2";
  EXPECT_EQ(w.next(), 1u) << "board 0: registration open, no saved entry yet";
  EXPECT_EQ(w.next(), 1u) << "board 3";
  EXPECT_EQ(w.next(), 1u) << "board 4";
  EXPECT_EQ(w.next(), static_cast<u32>(-1)) << "board 8 takes no registration";
  EXPECT_EQ(w.next(), static_cast<u32>(-1)) << "board 9 has no name";
  w.expect_done("server time");
  for (const u32 part : {2026u, 12u, 30u, 14u, 5u, 9u}) EXPECT_EQ(w.next(), part);
  EXPECT_EQ(w.next(), 1u) << "the month remembered";
  // Year and month share a word, the year in the low half: 2026 | 12 << 16 is 0xC07EA.
  EXPECT_EQ(w.next(), 2026u | 12u << 16);
  w.expect_done("score list");
  EXPECT_EQ(w.next(), 3u);
  EXPECT_EQ(w.next(), 99u);
  // The list holds three entries; the fourth row asks for one more and must read all ones in its
  // three words.
  const struct {
    u32 rank, score, initial;
  } rows[] = {{1, 5000, 'F'}, {2, 4000, 'S'}, {3, 3000, 'T'}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  for (const auto& row : rows) {
    EXPECT_EQ(w.next(), row.rank);
    EXPECT_EQ(w.next(), row.score);
    EXPECT_EQ(w.next(), row.initial);
  }
  EXPECT_EQ(w.next(), 2u) << "the own entry's rank";
  w.expect_done("registration");
  EXPECT_EQ(w.next(), 0u) << "0x90000102 is of no category";
  EXPECT_EQ(w.next(), 69102u);
  EXPECT_EQ(w.next(), 1u) << "the saved entry is done";
  w.expect_done("saved registration");
  w.expect_done("registration with a full entry name");
  // The limit shows in the lengths: 254 characters plus the two of "_t" would be 256. The server's
  // third registration below confirms that the name arrived unchanged, though on the board
  // survival_t1.
  EXPECT_EQ(w.next(), 254u) << "no room for \"_t\": the name stays as it is";
  EXPECT_EQ(w.next(), static_cast<u32>(-105)) << "board 8 has no saved record";
  EXPECT_EQ(w.next(), static_cast<u32>(-105)) << "board 9 neither";
  w.expect_done("registration without texts");
  // This mark closes the operations; the statuses of the disconnection follow, up to a second
  // mark.
  EXPECT_EQ(w.next(), kMark);
  EXPECT_EQ(w.until_mark(), (std::vector<u32>{kDisconnecting, kFinished}));
  EXPECT_EQ(w.next(), 0u) << "a session disconnected by request keeps the result word 0";
  EXPECT_EQ(w.next(), 1u) << "RankNetEnd";
  EXPECT_EQ(w.next(), 0u) << "NONE";
  EXPECT_EQ(w.next(), 0u) << "every heap block came back";
  // The console text closes the stream, so it can be read only after all the other words.
  const std::string console = w.console();
  EXPECT_NE(console.find("Status: QWINET_STATUS_NPSIGNIN\nStatus: QWINET_STATUS_CONNECTED\n"), std::string::npos)
      << console;

  EXPECT_EQ(server.problems(), std::vector<std::string>{});
  // The list is exact and in order. The four "regscore" requests match the four registrations that
  // were answered; the -105 refusals for boards 8 and 9 and the early operation add nothing here.
  EXPECT_EQ(server.served(), (std::vector<std::string>{"ss.info", "login", "geteula", "getinfo", "getboardlist",
                                                       "getservertime", "getscorelist", "regscore", "regscore",
                                                       "regscore", "regscore"}));
  // Stops the test here if a registration is missing, as the indexing below does not check its
  // range.
  ASSERT_EQ(server.registrations().size(), 4u);
  const rank_server::Registration& bare = server.registrations()[3];
  EXPECT_EQ(bare.values, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "exactly ten values";
  EXPECT_TRUE(bare.value_texts.empty()) << "no 0x4600-0x4609 without texts";
  EXPECT_FALSE(bare.note);
  EXPECT_EQ(server.registrations()[2].board, "survival_t1");
  EXPECT_EQ(server.registrations()[2].entry, std::string(254, 'a'));
  const rank_server::Registration& current = server.registrations()[0];
  EXPECT_EQ(current.board, "survival_1");
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(current.entry.rfind("survival_", 0), 0u);
  // After the 9 characters of "survival_" come 24 to 62 more, so the whole name has 33 to 71
  // characters. Its exact text is not fixed here.
  EXPECT_GE(current.entry.size(), 9u + 24u);
  EXPECT_LE(current.entry.size(), 9u + 62u);
  EXPECT_EQ(current.values, (std::vector<std::int64_t>{4321, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(current.value_texts,
            (std::map<int, std::string>{{0, "12"}, {1, "34"}, {2, "5"}, {3, "6"}, {4, "20261230"}}));
  EXPECT_FALSE(current.note);
  const rank_server::Registration& saved = server.registrations()[1];
  EXPECT_EQ(saved.board, "survival_t1");
  // The saved registration is compared with the current one instead of with constants: the same
  // values and texts, but "_t" behind the entry name and the board survival_t1 in place of
  // survival_1.
  EXPECT_EQ(saved.entry, current.entry + "_t");
  EXPECT_EQ(saved.values, current.values);
  EXPECT_EQ(saved.value_texts, current.value_texts);
  // The session must complete without the client switching off any of the HTTPS checks.
  EXPECT_EQ(server.calls_of("sceHttpsDisableOption"), 0);
  EXPECT_EQ(run.out.find("Missing HLE import"), std::string::npos);
  EXPECT_NE(run.out.find("pSsInfoUrl https://ranking.test:18443/talvokqrn7/ss.info"), std::string::npos) << run.out;
  expect_no_secret(run.out, server);
  expect_no_secret(console, server);
}

// Faults are set on the server before the boot, and the guest meets them in a fixed order of
// calls. The words then tell at which level a failure was noticed: the request, the HTTP status or
// the content of the answer.
TEST(RankServerBooted, FailuresInASecondRun) {
  rank_server::Server server({});
  // The expectations below count on a fault serving one answer: "ss.info" fails once and then
  // succeeds, and the three faults of "geteula" are met in the order added, as status 500, bad
  // digest and huge length.
  server.add_fault("ss.info", rank_server::Fault::kHugeLength);
  server.add_fault("geteula", rank_server::Fault::kStatus500);
  server.add_fault("getscorelist", rank_server::Fault::kExtraScoreItem);
  server.add_fault("geteula", rank_server::Fault::kBadDigest);
  server.add_fault("login", rank_server::Fault::kForeignPassword);
  server.add_fault("geteula", rank_server::Fault::kHugeLength);
  // This gives the server time an "http:" address, which the client must refuse with -105 before
  // anything is sent.
  server.plain_http("getservertime");
  const BootedRun run = boot(server, 1);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  Words w{run.words};
  EXPECT_EQ(w.until_mark().back(), kConnected);
  EXPECT_EQ(w.next(), 0u);
  w.expect_done("ticket");
  // The start succeeds and the failure comes with the answer, so this pair is read by hand;
  // expect_done would demand a final status of 1.
  EXPECT_EQ(w.next(), 0u);
  EXPECT_EQ(w.next(), static_cast<u32>(-101)) << "a server information past 64 KiB is not read";
  w.expect_done("server information");
  w.expect_done("log-in");
  // One failed operation as four words in the guest's order. For an HTTP failure the detail is the
  // HTTP status, as in -103 with 500; in the other rows it repeats the result.
  struct Row {
    const char* what;
    u32 started, result, detail, record;
  };
  const auto expect_row = [&](const Row& r) {
    EXPECT_EQ(w.next(), r.started) << r.what;
    EXPECT_EQ(w.next(), r.result) << r.what;
    EXPECT_EQ(w.next(), r.detail) << r.what;
    EXPECT_EQ(w.next(), r.record) << r.what;
  };
  expect_row({"status 500", 0, static_cast<u32>(-103), 500, 0});
  // Sixteen requests fill the slots and the next is refused with -5. The refusal must not disturb
  // those under way, which the row after it checks.
  EXPECT_EQ(w.next(), static_cast<u32>(-5)) << "the seventeenth request finds no slot";
  // The end of a request at the lower level: how many completed, the client's result, the HTTP
  // status and the bytes received. Result and status are separate, so a transfer can fail after a
  // status of 200.
  struct Completed {
    const char* what;
    u32 count, result, status, length;
  };
  // The lengths are taken from the server, so the rows stay right if its document changes.
  const std::size_t document = server.ss_info_size();
  const auto expect_completed = [&](const Completed& c) {
    EXPECT_EQ(w.next(), c.count) << c.what;
    EXPECT_EQ(w.next(), c.result) << c.what;
    EXPECT_EQ(w.next(), c.status) << c.what;
    EXPECT_EQ(w.next(), c.length) << c.what;
  };
  expect_completed({"the sixteen ran to their end", 16, 0, 200, static_cast<u32>(document)});
  EXPECT_EQ(w.next(), 0u) << "a request started";
  EXPECT_EQ(w.next(), 0u) << "and aborted";
  // Status and length are both 0 because the request was given up before any exchange; -7 alone
  // tells of the abort.
  expect_completed({"the aborted request, deleted before it was sent", 1, static_cast<u32>(-7), 0, 0});
  EXPECT_EQ(w.next(), 0u) << "its slot taken again";
  // A handle names a slot together with a sequence. When the slot is taken again the sequence
  // differs, so the old handle is answered with -4, and the row that follows shows the new request
  // running to its end.
  EXPECT_EQ(w.next(), 1u) << "same slot, other sequence";
  EXPECT_EQ(w.next(), static_cast<u32>(-4)) << "the old handle is refused";
  expect_completed({"the new request, not aborted", 1, 0, 200, static_cast<u32>(document)});
  EXPECT_EQ(w.next(), 0u);
  // The transfer stops 16 bytes short of the document, where the buffer ends: the status is still
  // 200 and the buffer is full, but the result is -6.
  expect_completed({"a body past the buffer", 1, static_cast<u32>(-6), 200, static_cast<u32>(document - 16)});
  EXPECT_NE(w.next(), 0u) << "the buffer was filled";
  EXPECT_EQ(w.next(), 0u);
  // A 404 counts as a completed exchange, with result 0; a caller has to look at the status as
  // well.
  expect_completed({"a page the server has not", 1, 0, 404, 0});
  expect_row({"a fourth score item of three", 0, static_cast<u32>(-110), static_cast<u32>(-110), 0});
  expect_row({"a bad digest", 0, static_cast<u32>(-111), static_cast<u32>(-111), 0});
  expect_row({"another user's password", 0, static_cast<u32>(-106), static_cast<u32>(-106), 0});
  // One word instead of a row: the operation is refused at its start, so there is no result or
  // detail to read.
  EXPECT_EQ(w.next(), static_cast<u32>(-105)) << "an \"http:\" URL is never used";
  expect_row({"an answer past 1 MiB is not read", 0, static_cast<u32>(-101), static_cast<u32>(-101), 0});
  EXPECT_EQ(w.next(), 0u) << "news started";
  EXPECT_EQ(w.next(), 1u) << "the session's end waited for its answer";
  EXPECT_EQ(w.next(), kMark);
  EXPECT_EQ(w.until_mark(), (std::vector<u32>{kDisconnecting, kFinished}));
  EXPECT_EQ(w.next(), 0u);
  EXPECT_EQ(w.next(), 1u);
  EXPECT_EQ(w.next(), 0u);
  EXPECT_EQ(w.next(), 0u) << "every heap block came back";
  EXPECT_NE(run.out.find("ScoreCount Error. num:3"), std::string::npos);
  EXPECT_NE(run.out.find("Hash error."), std::string::npos);
  EXPECT_NE(run.out.find("DownloadResponse() http error. result:0x0  http:500  nLength:0"), std::string::npos);
  // The failures were all of the server's making; the requests that the client sent must still
  // have been well formed.
  EXPECT_EQ(server.problems(), std::vector<std::string>{}) << "no refused body was read";
  const std::string console = w.console();
  EXPECT_NE(console.find("Status: QWINET_STATUS_CONNECTED\n"), std::string::npos) << console;
  expect_no_secret(run.out, server);
  expect_no_secret(console, server);
}

// While on line the access point loses its address: its error is shown in the message dialog
// and ends the session; the libraries keep running until then.
TEST(RankServerBooted, ADroppedConnectionShowsTheAccessPointsError) {
  rank_server::Server server({});
  // The drop is tied to the server information request, which itself still completes; the loss
  // shows in the statuses after it.
  server.add_fault("ss.info", rank_server::Fault::kDropConnection);
  const BootedRun run = boot(server, 2);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  Words w{run.words};
  EXPECT_EQ(w.until_mark().back(), kConnected);
  EXPECT_EQ(w.next(), 0u);
  // The attempt to end the machine is refused, and the next word shows the status still at
  // connected, so the refusal changed nothing.
  EXPECT_EQ(w.next(), 0x80110001u) << "the machine is not ended while on line";
  EXPECT_EQ(w.next(), kConnected);
  w.expect_done("ticket");
  w.expect_done("server information");
  EXPECT_EQ(w.next(), kMark);
  EXPECT_EQ(w.until_mark().back(), kFinished);
  // The same code must appear in three places: as the access point's error, as this result word
  // and in the message dialog's line of output.
  EXPECT_EQ(w.next(), 0x80410A0Fu) << "the result word";
  EXPECT_EQ(w.next(), 1u);
  EXPECT_EQ(w.next(), 0u);
  EXPECT_EQ(w.next(), 0u) << "every heap block came back";
  EXPECT_NE(run.out.find("[msgdialog] init start: size 708, error 0x80410A0F"), std::string::npos) << run.out;
  EXPECT_EQ(server.problems(), std::vector<std::string>{});
}

// The user cancels the connection dialog: the session ends with that result and shows nothing.
TEST(RankServerBooted, ACancelledConnectionDialogEndsWithItsResult) {
  // Each of the two dialog results gets its own server and boot, so the second round starts from
  // nothing the first one left.
  for (const int cancel : {1, 2}) {
    rank_server::Settings settings;
    settings.netconf_result = cancel;
    rank_server::Server server(settings);
    const BootedRun run = boot(server, 3);
    ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
    Words w{run.words};
    // The session goes straight from the dialog to finished, without the statuses 4 and 5 of a
    // connection.
    EXPECT_EQ(w.until_mark(), (std::vector<u32>{1, 2, kFinished})) << cancel;
    EXPECT_EQ(w.next(), 0u) << "the client itself starts";
    EXPECT_EQ(w.next(), kMark);
    // There was no connection to take down, so the disconnecting status is absent, unlike in a
    // session ended by request.
    EXPECT_EQ(w.until_mark(), (std::vector<u32>{kFinished}));
    EXPECT_EQ(w.next(), static_cast<u32>(cancel)) << "the result word";
    EXPECT_EQ(w.next(), 1u);
    EXPECT_EQ(w.next(), 0u);
    EXPECT_EQ(w.next(), 0u);
    EXPECT_EQ(run.out.find("[msgdialog]"), std::string::npos) << "no message dialog";
    // Cancelling comes before the sign-in, so no ticket may have been asked for.
    EXPECT_EQ(server.calls_of("sceNpAuthCreateStartRequest"), 0);
  }
}

// The ranking menu's script (its command group) against the server: each request awaited
// frame by frame, the boards read, a saved survival entry registered with its values on the
// board the list names, the family's entry then done; a refused request number.
TEST(RankServerBooted, TheRankingMenusScriptRegistersASavedEntry) {
  rank_server::Server server({});
  const BootedRun run = boot(server, 4);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded) << run.out;
  Words w{run.words};
  EXPECT_EQ(w.until_mark().back(), kConnected);
  EXPECT_EQ(w.next(), 0u) << "RankClientInit";
  EXPECT_EQ(w.next(), 1u) << "the script ended";
  // The script leaves its answers in twelve variables, read as one list so that a failure prints
  // them all. The -1 among them is an expected answer, not a failure of the run.
  const std::vector<u32> globals = {1, 1, 1, 1, 7, 0, 1, 0, 1, 2, static_cast<u32>(-1), 0};
  std::vector<u32> seen;
  for (std::size_t i = 0; i < globals.size(); ++i) seen.push_back(w.next());
  EXPECT_EQ(seen, globals) << "ticket, server information, log-in, board list, boards, states, registration";
  EXPECT_EQ(w.next(), kMark);
  EXPECT_EQ(w.until_mark().back(), kFinished);
  EXPECT_EQ(w.next(), 0u) << "the result word";
  EXPECT_EQ(w.next(), 1u) << "RankNetEnd";
  EXPECT_EQ(w.next(), 0u) << "NONE";
  EXPECT_EQ(w.next(), 0u) << "every heap block came back";
  EXPECT_EQ(server.problems(), std::vector<std::string>{});
  // Four requests and no more: the refused request number must not have reached the server.
  EXPECT_EQ(server.served(), (std::vector<std::string>{"ss.info", "login", "getboardlist", "regscore"}));
  ASSERT_EQ(server.registrations().size(), 1u);
  const rank_server::Registration& saved = server.registrations()[0];
  // The saved entry goes to survival_1 here, the board the list names, not to survival_t1 as the
  // saved registration of the whole session does.
  EXPECT_EQ(saved.board, "survival_1");
  EXPECT_EQ(saved.entry.rfind("survival_", 0), 0u);
  EXPECT_EQ(saved.values, (std::vector<std::int64_t>{2468, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Looking the text up with at() throws if it was not sent, where the index operator could not be
  // used on the constant record.
  EXPECT_EQ(saved.value_texts.at(0), "7");
  EXPECT_EQ(saved.value_texts.at(3), "10");
}

}  // namespace
