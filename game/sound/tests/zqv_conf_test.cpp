// The zqv configuration commands recompiled: each row's arguments, defaults and names, the
// settings read back from the layers that keep them (the SAS effect calls too), and the
// commands of a resource's entries run line by line and by name.
#include <cstring>

#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

// The nids of the three effect calls by which sas() picks their arguments out of the noted calls.
constexpr u32 kSasRevType = 0x33D4AB37, kSasRevEvol = 0xD5A229C9, kSasRevParam = 0x267A6DD2;

class ZqvConfTest : public ZqvResTest {
 protected:
  // Gives 1 for a command the layer knows, even if the values are clamped or refused further down,
  // and 0 for an unknown name.
  i32 command(const std::string& text) { return op(symbols::sym_zqvConfCommand, {g.text(text)}); }
  i32 master(int which) { return op(symbols::sym_zqv_snd_master, {u32(which)}); }
  // Reads one setting of a category: 0 and 1 are the left and right volume, 2 and 3 the first and
  // last of its sound range.
  i32 category(int c, int which) { return op(symbols::sym_zqv_snd_category, {u32(c), u32(which)}); }
  // The arguments of the SAS calls with this id since the last look.
  std::vector<std::vector<u32>> sas(u32 nid) {
    std::vector<std::vector<u32>> out;
    for (const auto& call : g.noted())
      if (call.nid == nid) out.push_back(call.args);
    return out;
  }
  bool printed(const std::string& text) { return g.print_log().find(text) != std::string::npos; }
};

TEST_F(ZqvConfTest, LevelsRegistersAndRangesTakeTheirArgumentsAndDefaults) {
  struct Case {
    const char* text;
    i32 master_left, master_right;
  };
  // Levels are given with 128 as full and kept times 32, so 100 becomes 3200. A missing left level
  // counts as 128 and a missing right one copies the left. 200 would be 6400 and is held to 4096,
  // and -300 to -4096.
  const Case masters[] = {
      {"master-volume,100", 3200, 3200},      {" master-volume , 64 , 32 ", 2048, 1024},
      {"master-volume", 4096, 4096},          {"master-volume,,16", 4096, 512},
      {"master-volume,200,-300", 4096, -4096},
  };
  for (const Case& c : masters) {
    EXPECT_EQ(command(c.text), 1) << c.text;
    EXPECT_EQ(master(0), c.master_left) << c.text;
    EXPECT_EQ(master(1), c.master_right) << c.text;
  }
  // A category can be named or numbered: BGM is 3, SE-GAME 2 and SE-SYS 1. One level alone sets
  // both sides.
  EXPECT_EQ(command("catego-volume,BGM,64"), 1);
  EXPECT_EQ(category(3, 0), 2048);
  EXPECT_EQ(category(3, 1), 2048);
  EXPECT_EQ(command("catego-volume,4,32,96"), 1);
  EXPECT_EQ(category(4, 0), 1024);
  EXPECT_EQ(category(4, 1), 3072);
  EXPECT_EQ(command("catego-sound-range,SE-GAME,4,9"), 1);
  EXPECT_EQ(category(2, 2), 4);
  EXPECT_EQ(category(2, 3), 9);
  EXPECT_EQ(command("catego-voice-range,SE-SYS,1,0,7"), 1);
  EXPECT_EQ(op(symbols::sym_zqvVoGetCategoryFirst, {1, 1}), 0);
  EXPECT_EQ(op(symbols::sym_zqvVoGetCategoryLast, {1, 1}), 7);
  EXPECT_EQ(command("system-register,5,-12"), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetGlobalReg, {5}), -12);
  EXPECT_EQ(command("system-register"), 1);  // register 128: refused by the layer
  EXPECT_TRUE(printed("out of range reg (128)"));
}

TEST_F(ZqvConfTest, FlagAndOutputNamesGiveTheirValues) {
  // Names are joined as bits: ERR 1, WARN 2, INFO 4. A number may be mixed with them, so 8 with
  // ERR is 9. No argument gives 0, but an unknown name gives 7, the same as ALL.
  const std::pair<const char*, u32> flags[] = {
      {"debug-flag,ERR,WARN", 3}, {"debug-flag,INFO", 4}, {"debug-flag,loud", 7},
      {"debug-flag,8, ERR", 9},   {"debug-flag", 0},      {"debug-flag,ALL", 7},
  };
  for (const auto& [text, expected] : flags) {
    EXPECT_EQ(command(text), 1);
    EXPECT_EQ(g.call(symbols::sym_zqvGetDebugFlag, {}), expected) << text;
  }
  // A mode that is left out becomes 1, and SURROUND reads as 1 too.
  const std::pair<const char*, i32> modes[] = {{"output-mode,MONO", 0}, {"output-mode,2", 2}, {"output-mode", 1},
                                               {"output-mode,SURROUND", 1}};
  for (const auto& [text, expected] : modes) {
    EXPECT_EQ(command(text), 1);
    EXPECT_EQ(op(symbols::sym_zqvGetOutputMode, {}), expected) << text;
  }
}

TEST_F(ZqvConfTest, TheEffectCommandsReachTheSas) {
  g.clear_noted();
  // The number in the command isn't the one the SAS gets: 5 arrives as 4, the same as HALL.
  const std::pair<const char*, u32> types[] = {{"psp-eff-type,HALL", 4}, {"psp-eff-type,5", 4}, {"psp-eff-type,PIPE", 8}};
  for (const auto& [text, sas_type] : types) {
    g.clear_noted();
    EXPECT_EQ(command(text), 1);
    EXPECT_EQ(sas(kSasRevType), (std::vector<std::vector<u32>>{{sas_type}})) << text;
  }
  g.clear_noted();
  EXPECT_EQ(command("psp-eff-type,CAVE"), 1);  // not a name: NONE turns the effect off
  EXPECT_TRUE(sas(kSasRevType).empty());
  EXPECT_EQ(sas(kSasRevEvol), (std::vector<std::vector<u32>>{{0, 0}}));
  g.clear_noted();
  // Depth uses the scale of the volumes, 64 * 32 = 2048, and goes to both sides.
  EXPECT_EQ(command("psp-eff-depth,64"), 1);
  EXPECT_EQ(sas(kSasRevEvol), (std::vector<std::vector<u32>>{{2048, 2048}}));
  g.clear_noted();
  EXPECT_EQ(command("psp-eff-delay,30"), 1);
  EXPECT_EQ(command("psp-eff-feedback,40"), 1);
  // Each command sends the pair of delay and feedback, so the second call must repeat the 30 set
  // by the first. The list isn't cleared between them, which lets one check see both calls.
  EXPECT_EQ(sas(kSasRevParam), (std::vector<std::vector<u32>>{{30, 0}, {30, 40}}));
}

TEST_F(ZqvConfTest, StopCommandsStopOrFadeTheirSounds) {
  sw::ZqvdImage image;
  image.name = "bank";
  sw::ZqvdWave wave;
  wave.end = 100;
  wave.name = "hit";
  image.waves = {wave};
  image.body.assign(64, 0);
  const i32 bank = open(image);
  // The category goes into the upper half of the flags plus one: category 0 is 0x10000 and
  // category 2 is 0x30000.
  auto play = [&](u32 category) { return op(symbols::sym_zqvSndPlayWave, {u32(bank), 0, (category + 1) << 16}); };
  auto live = [&](i32 id) { return g.call(symbols::sym_zqvSndGetState, {u32(id)}) != 0; };
  // Field 7 reads 1 while a sound is fading out.
  auto stage = [&](i32 id) { return op(symbols::sym_zqv_snd_field, {u32(id), 7}); };
  i32 id = play(0);
  EXPECT_EQ(command("stop-all"), 1);
  EXPECT_FALSE(live(id));
  id = play(0);
  // A time in milliseconds turns the stop into a fade: the sound lives on, and after 0.25 s of 500
  // ms its level has dropped from 4096 to 2048.
  EXPECT_EQ(command("stop-all,500"), 1);
  EXPECT_EQ(stage(id), 1);
  g.call(symbols::sym_zqv_snd_update, {0x3e800000});  // 0.25 s
  EXPECT_EQ(op(symbols::sym_zqv_snd_field, {u32(id), 3}), 2048);
  const i32 second = play(2);
  EXPECT_EQ(command("stop-catego,SE-GAME"), 1);
  EXPECT_FALSE(live(second));
  const i32 third = play(0);
  // The pattern h* matches the wave's name, "hit".
  EXPECT_EQ(command("stop-name,h*"), 1);
  EXPECT_FALSE(live(third));
  const i32 fourth = play(0);
  // The sound is found by the name of its resource, and the 250 ms make it fade, so it is still
  // live at stage 1.
  EXPECT_EQ(command("stop-res,bank,250"), 1);
  EXPECT_EQ(stage(fourth), 1);
}

TEST_F(ZqvConfTest, UnknownAndEmptyCommands) {
  EXPECT_EQ(command("output-param,1,2,3"), 1);
  EXPECT_EQ(command("bus-clear"), 1);
  EXPECT_EQ(command(""), 1);
  // The first command here is the blank one before the semicolon. It succeeds and does nothing, so
  // the volume keeps its default of 4096.
  EXPECT_EQ(command("  ;master-volume,1"), 1);
  EXPECT_EQ(master(0), 4096);  // only the first command of a line runs
  EXPECT_EQ(command("master-volume,32;master-volume,64"), 1);
  EXPECT_EQ(master(0), 1024);
  EXPECT_EQ(command("louder,4"), 0);
  EXPECT_TRUE(printed("unknown config command (louder)"));
}

TEST_F(ZqvConfTest, AResourceEntryRunsOneCommandPerLine) {
  sw::ZqvdImage image;
  // The first entry mixes blanks around commands, an empty line and both kinds of line ending; all
  // three of its commands must still run. The second entry is empty.
  image.conf_texts = {"  master-volume,32  \n\ncatego-volume,1,16\r\n  system-register,2,9", ""};
  // The first number of a name code is the kind of thing named and the second its index: "start"
  // points at configuration entry 0 and "hit" at wave 0.
  image.names = {{"start", sw::name_code(6, 0), {}}, {"hit", sw::name_code(3, 0), {}}};
  sw::ZqvdWave wave;
  wave.name = "hit";
  image.waves = {wave};
  const i32 id = open(image);
  EXPECT_EQ(op(symbols::sym_zqvConfRunResource, {u32(id), 0}), 1);
  EXPECT_EQ(master(0), 1024);
  EXPECT_EQ(category(1, 0), 512);
  EXPECT_EQ(op(symbols::sym_zqvSndGetGlobalReg, {2}), 9);
  EXPECT_EQ(op(symbols::sym_zqvConfRunResource, {u32(id), 1}), 1);  // an empty entry
  // The resource has two entries, so index 2 is one past the end.
  EXPECT_EQ(op(symbols::sym_zqvConfRunResource, {u32(id), 2}), 0);
  EXPECT_TRUE(printed("unknown config request (" + std::to_string(id) + ",2)"));
  // Set back to 0 so that the 9 read below can come only from the run by name.
  op(symbols::sym_zqvSndSetGlobalReg, {2, 0});
  // Resource -1 stands for no particular one: the name alone finds the entry.
  EXPECT_EQ(op(symbols::sym_zqvConfRunName, {u32(-1), g.text("start")}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetGlobalReg, {2}), 9);
  EXPECT_EQ(op(symbols::sym_zqvConfRunName, {u32(id), g.text("hit")}), 0);  // a wave's name
  EXPECT_TRUE(printed("unknown config name (hit)"));
}

}  // namespace
}  // namespace zqv_test
