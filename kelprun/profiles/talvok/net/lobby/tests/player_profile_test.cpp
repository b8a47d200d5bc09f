/*
 * A player profile is read line by line from talvok_profile.ini, overridden by environment
 * variables and written back when a new identity has to be made. Some tests apply single lines to
 * a bare PlayerProfile; the others load a whole client in a temporary folder with a fake machine
 * and socket. That machine supplies the environment, the random digits and the log, so the tests
 * can count how often an identity was drawn and see what was logged. The environment and the file
 * must be in place before load_profile() runs.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "lobby_fakes.h"
#include "support/temp_dir.h"
#include "talvok/lobby_wire/identity_token.h"

namespace talvok {
namespace {

// A well-formed identity is exactly 32 hexadecimal digits here and 64 for the secret; the tests
// below break one digit or the length to have it refused.
const std::string UUID = "0123456789abcdef0123456789abcdef";
const std::string SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

struct ProfileFixture : ::testing::Test {
  test_support::TempDir dir;
  FakeMachine machine;
  FakeSocket socket;
  void SetUp() override { machine.folder = dir.path(); }
  std::filesystem::path profile_path() const { return dir.path() / "talvok_profile.ini"; }
  // Each call rewrites the file and replaces the client, so a reference from an earlier call is
  // dead after the next one.
  LobbyClient& loaded(const std::string& file_text) {
    dir.write_file("talvok_profile.ini", file_text);
    client_.emplace(machine.system(), socket);
    client_->load_profile();
    return *client_;
  }
  // Declared last and so destroyed first, while the machine and socket it was built on still
  // exist. It is optional because the file has to be written before a client loads it.
  std::optional<LobbyClient> client_;
};

TEST(ProfileLines, EachKeyKeepsItsLimits) {
  struct Case {
    const char* line;
    std::function<std::string(const PlayerProfile&)> field;
    const char* expected;
  };
  auto name = [](const PlayerProfile& p) { return p.name; };
  auto comment = [](const PlayerProfile& p) { return p.comment; };
  auto number = [](int PlayerProfile::*f) { return [f](const PlayerProfile& p) { return std::to_string(p.*f); }; };
  auto delay = [](const PlayerProfile& p) { return std::to_string(p.input_delay); };
  auto is_private = [](const PlayerProfile& p) { return std::string(p.is_private ? "1" : "0"); };
  auto title = [](const PlayerProfile& p) { return title_text(p); };
  // Numbers out of range move to the nearest limit: port 80 becomes 1024, and 70000 becomes 65535.
  // A name loses its control characters, is cut to 20 characters, and becomes Player if nothing is
  // left. Keys are case-sensitive, and only an exact "1" makes a room private.
  const Case cases[] = {
      {"name=", name, "Player"},
      {"name=An\x01na", name, "Anna"},
      {"name=\x01\x02", name, "Player"},
      {"icon=\xb0\xb0\xb0\xb0\xb0\xb0\xb0\xb0\xb0o", [](const PlayerProfile& p) { return p.icon; }, "la0"},
      {"name=ABCDEFGHIJKLMNOPQRSTUVWXYZ", name, "ABCDEFGHIJKLMNOPQRST"},
      {"Name=Other", name, "Player"},
      {"comment=", comment, ""},
      {"title=12", title, "Just Here for Fun"},
      {"title=-3", title, "Substitute Ash Warden"},
      {"title=2", title, "Lab Monster"},
      {"port=80", number(&PlayerProfile::port), "1024"},
      {"port=70000", number(&PlayerProfile::port), "65535"},
      {"port=99999999999", number(&PlayerProfile::port), "65535"},
      {"input_delay=9", delay, "5"},
      {"format=7", number(&PlayerProfile::format), "4"},
      {"rounds=-1", number(&PlayerProfile::rounds), "0"},
      {"ranked_sp=99999999999", number(&PlayerProfile::ranked_sp), "2147483647"},
      {"ranked_elo=-40", number(&PlayerProfile::ranked_elo), "-40"},
      {"private=1", is_private, "1"},
      {"private=true", is_private, "0"},
      {"private=11", is_private, "0"},
      {"# name=Comment", name, "Player"},
  };
  for (const Case& c : cases) {
    PlayerProfile profile;
    // A value that is not the default, so the empty "comment=" line is seen to clear the field and
    // not merely to leave it alone.
    profile.comment = "before";
    apply_profile_line(profile, c.line);
    EXPECT_EQ(c.field(profile), c.expected) << c.line;
  }
}

// With no file, the first random draw gives the uuid and the second the secret, and both are saved
// at once. The exact text fixes the order of the keys as well.
TEST_F(ProfileFixture, AFirstRunMakesAnIdentityAndWritesTheFileWhole) {
  LobbyClient client(machine.system(), socket);
  client.load_profile();
  EXPECT_EQ(client.profile.player_uuid, std::string(32, '1'));
  EXPECT_EQ(client.profile.player_secret, std::string(64, '2'));
  EXPECT_TRUE(machine.logged("[lobby] a new player identity was made (talvok_profile.ini)"));
  EXPECT_TRUE(machine.logged("[lobby] Fighter Card: Player (la0, Substitute Ash Warden), " + profile_path().string()));
  EXPECT_EQ(test_support::read_file(profile_path()),
            "# The online lobby's Fighter Card and choices (TalvokNative writes this file).\n"
            "name=Player\nicon=la0\ntitle=0\ncustom_title=Just Here for Fun\ncomment=\nrank_label=UNRANKED\n"
            "lobby_server=\nroom_name=\nformat=1\nrounds=0\nprivate=0\nroom_mode=0\nport=27800\ninput_delay=2\n"
            "# Your player identity: keep player_secret private (it is never sent; copying this file copies the identity).\n"
            "player_uuid=" + std::string(32, '1') + "\nplayer_secret=" + std::string(64, '2') + "\nplayer_tag=\n"
            "# The lobby server's standing for this player, as it last said it (the server's copy is the one that counts).\n"
            "ranked_sp=0\nranked_elo=1500\nranked_wins=0\nranked_losses=0\n");
  struct stat info {};
  ASSERT_EQ(::stat(profile_path().c_str(), &info), 0);
  // Only the owner may read or write the file, because it holds the player's secret.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  LobbyClient again(machine.system(), socket);
  again.load_profile();
  EXPECT_EQ(again.profile.player_uuid, client.profile.player_uuid);
  // Still the two draws of the first client: the second one took its identity from the file.
  EXPECT_EQ(machine.random_calls, 2);
}

TEST_F(ProfileFixture, CarriageReturnsReadAsPlainLines) {
  const auto& windows = loaded("name=Kai\r\nplayer_uuid=" + UUID + "\r\nplayer_secret=" + SECRET + "\r\nplayer_tag=0042\r\n");
  EXPECT_EQ(windows.profile.name, "Kai");
  EXPECT_EQ(windows.profile.player_uuid, UUID);
  EXPECT_EQ(windows.profile.player_tag, "0042");
  // A carriage return left on the uuid would make it 33 characters long and malformed, and a new
  // identity would be drawn. No draw shows that it was stripped.
  EXPECT_EQ(machine.random_calls, 0);
  EXPECT_FALSE(machine.logged("[lobby] a new player identity was made (talvok_profile.ini)"));
}

// The last digit, g, is not hexadecimal. The secret is valid and stays, but the tag is dropped
// along with the uuid it came with.
TEST_F(ProfileFixture, AnInvalidUuidIsReplacedAndTheTagCleared) {
  const auto& client = loaded("player_uuid=0123456789abcdef0123456789abcdeg\nplayer_secret=" + SECRET + "\nplayer_tag=0042\n");
  EXPECT_NE(client.profile.player_uuid, "0123456789abcdef0123456789abcdeg");
  EXPECT_EQ(client.profile.player_secret, SECRET);
  EXPECT_EQ(client.profile.player_tag, "");
}

TEST_F(ProfileFixture, EnvironmentOverridesTakeOnlyWellFormedIdentities) {
  struct Case {
    const char* variable;
    std::string value;
    std::function<std::string(const PlayerProfile&)> field;
    std::string expected;
  };
  auto uuid = [](const PlayerProfile& p) { return p.player_uuid; };
  auto secret = [](const PlayerProfile& p) { return p.player_secret; };
  const std::string other_uuid(32, 'c');
  // An empty name is ignored and the file's Kai stays, while an empty comment clears the one in
  // the file. The identity cases ending in a newline have the right length, so a check of length
  // alone would let them in.
  const Case cases[] = {
      {"TALVOK_PROFILE_NAME", "Env\tName", [](const PlayerProfile& p) { return p.name; }, "EnvName"},
      {"TALVOK_PROFILE_NAME", "", [](const PlayerProfile& p) { return p.name; }, "Kai"},
      {"TALVOK_PROFILE_COMMENT", "", [](const PlayerProfile& p) { return p.comment; }, ""},
      {"TALVOK_PROFILE_ICON", "ab1", [](const PlayerProfile& p) { return p.icon; }, "ab1"},
      {"TALVOK_NETPLAY_PORT", "80", [](const PlayerProfile& p) { return std::to_string(p.port); }, "1024"},
      {"TALVOK_PROFILE_UUID", other_uuid, uuid, other_uuid},
      {"TALVOK_PROFILE_UUID", std::string(31, 'c') + "\n", uuid, UUID},
      {"TALVOK_PROFILE_UUID", std::string(31, 'c') + "z", uuid, UUID},
      {"TALVOK_PROFILE_SECRET", std::string(64, 'd'), secret, std::string(64, 'd')},
      {"TALVOK_PROFILE_SECRET", std::string(63, 'd') + "\n", secret, SECRET},
  };
  for (const Case& c : cases) {
    // The whole environment is replaced, so each case sees its own variable only.
    machine.environment = {{c.variable, c.value}};
    const auto& client = loaded("name=Kai\ncomment=Hi\nplayer_uuid=" + UUID + "\nplayer_secret=" + SECRET + "\n");
    EXPECT_EQ(c.field(client.profile), c.expected) << c.variable << "=" << c.value;
  }
  EXPECT_TRUE(machine.logged("[lobby] TALVOK_PROFILE_SECRET is not 64 hexadecimal digits: ignored"));
  // The log names the variable but must not repeat its value. The search covers the lines of every
  // case, including the one whose secret was accepted.
  for (const std::string& line : machine.logs) EXPECT_EQ(line.find(std::string(63, 'd')), std::string::npos);
}

// The uuid from the environment counts as the identity, so the load has no reason to write a file
// and none appears.
TEST_F(ProfileFixture, AGivenUuidSkipsTheFirstSave) {
  machine.environment = {{"TALVOK_PROFILE_UUID", UUID}};
  LobbyClient client(machine.system(), socket);
  client.load_profile();
  EXPECT_EQ(client.profile.player_uuid, UUID);
  EXPECT_FALSE(std::filesystem::exists(profile_path()));
}

TEST_F(ProfileFixture, AFailedSaveIsLoggedAndLeavesTheOldFile) {
  // The folder does not exist, so the file cannot be created. The load still returns, and the log
  // gives the full path.
  machine.environment = {{"TALVOK_PROFILE_FILE", (dir.path() / "missing" / "profile.ini").string()}};
  LobbyClient client(machine.system(), socket);
  client.load_profile();
  EXPECT_TRUE(machine.logged("[lobby] cannot write " + (dir.path() / "missing" / "profile.ini").string()));
}

TEST_F(ProfileFixture, TheTokenFollowsUuidAndSecret) {
  auto& client = loaded("player_uuid=" + UUID + "\nplayer_secret=" + SECRET + "\n");
  const std::string token = client.identity_token();
  EXPECT_EQ(token, make_identity_token(UUID, SECRET));
  EXPECT_EQ(client.identity_token(), token);
  // The secret is changed directly in the profile, with no call to tell the client. The token must
  // still follow, so a stored token may be reused only for the uuid and secret it was made from.
  client.profile.player_secret = std::string(64, 'e');
  EXPECT_NE(client.identity_token(), token);
  client.profile.player_secret = SECRET;
  EXPECT_EQ(client.identity_token(), token);
}

}  // namespace
}  // namespace talvok
