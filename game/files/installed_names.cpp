// The installed copy's compact names of the 2D packs: "fpack/2d/G/NNNN.fpk" becomes
// "02" + the folder's two digits (game 00, story 01, tutorial 03) + NNNN + ".FPK".
#include "files/pack_reader.h"

#include "sdk/string.h"

namespace {

// One pair of the table: the path a pack is asked for by and its compact file name. Both point at
// string literals, so they stay valid for the whole run.
struct InstalledName {
  const char* path;
  const char* compact;
};

// The numbers have gaps, so the pattern alone does not tell whether a pack has a compact name: in
// the tutorial folder 1004 is followed by 1010, and 1005 has no entry. A new pack needs its own
// line here. If a path stood here twice, the search would give the first.
constexpr InstalledName kInstalledNames[] = {
    {"fpack/2d/game/1000.fpk", "02001000.FPK"},
    {"fpack/2d/game/4000.fpk", "02004000.FPK"},
    {"fpack/2d/story/0000.fpk", "02010000.FPK"},
    {"fpack/2d/story/1000.fpk", "02011000.FPK"},
    {"fpack/2d/story/1001.fpk", "02011001.FPK"},
    {"fpack/2d/story/1002.fpk", "02011002.FPK"},
    {"fpack/2d/story/1003.fpk", "02011003.FPK"},
    {"fpack/2d/story/1004.fpk", "02011004.FPK"},
    {"fpack/2d/story/1005.fpk", "02011005.FPK"},
    {"fpack/2d/story/1006.fpk", "02011006.FPK"},
    {"fpack/2d/story/1007.fpk", "02011007.FPK"},
    {"fpack/2d/story/1008.fpk", "02011008.FPK"},
    {"fpack/2d/story/1009.fpk", "02011009.FPK"},
    {"fpack/2d/story/1010.fpk", "02011010.FPK"},
    {"fpack/2d/story/1011.fpk", "02011011.FPK"},
    {"fpack/2d/story/1012.fpk", "02011012.FPK"},
    {"fpack/2d/story/1013.fpk", "02011013.FPK"},
    {"fpack/2d/story/1014.fpk", "02011014.FPK"},
    {"fpack/2d/story/1015.fpk", "02011015.FPK"},
    {"fpack/2d/story/1016.fpk", "02011016.FPK"},
    {"fpack/2d/story/1017.fpk", "02011017.FPK"},
    {"fpack/2d/story/1018.fpk", "02011018.FPK"},
    {"fpack/2d/story/1019.fpk", "02011019.FPK"},
    {"fpack/2d/story/1020.fpk", "02011020.FPK"},
    {"fpack/2d/story/1021.fpk", "02011021.FPK"},
    {"fpack/2d/story/1022.fpk", "02011022.FPK"},
    {"fpack/2d/story/1023.fpk", "02011023.FPK"},
    {"fpack/2d/story/1024.fpk", "02011024.FPK"},
    {"fpack/2d/story/1025.fpk", "02011025.FPK"},
    {"fpack/2d/tutorial/0000.fpk", "02030000.FPK"},
    {"fpack/2d/tutorial/1000.fpk", "02031000.FPK"},
    {"fpack/2d/tutorial/1001.fpk", "02031001.FPK"},
    {"fpack/2d/tutorial/1002.fpk", "02031002.FPK"},
    {"fpack/2d/tutorial/1003.fpk", "02031003.FPK"},
    {"fpack/2d/tutorial/1004.fpk", "02031004.FPK"},
    {"fpack/2d/tutorial/1010.fpk", "02031010.FPK"},
    {"fpack/2d/tutorial/1011.fpk", "02031011.FPK"},
    {"fpack/2d/tutorial/1012.fpk", "02031012.FPK"},
    {"fpack/2d/tutorial/1020.fpk", "02031020.FPK"},
    {"fpack/2d/tutorial/1021.fpk", "02031021.FPK"},
    {"fpack/2d/tutorial/1022.fpk", "02031022.FPK"},
    {"fpack/2d/tutorial/1023.fpk", "02031023.FPK"},
    {"fpack/2d/tutorial/1030.fpk", "02031030.FPK"},
    {"fpack/2d/tutorial/1031.fpk", "02031031.FPK"},
    {"fpack/2d/tutorial/1040.fpk", "02031040.FPK"},
    {"fpack/2d/tutorial/1041.fpk", "02031041.FPK"},
    {"fpack/2d/tutorial/1050.fpk", "02031050.FPK"},
    {"fpack/2d/tutorial/1051.fpk", "02031051.FPK"},
    {"fpack/2d/tutorial/1060.fpk", "02031060.FPK"},
    {"fpack/2d/tutorial/1061.fpk", "02031061.FPK"},
    {"fpack/2d/tutorial/1070.fpk", "02031070.FPK"},
    {"fpack/2d/tutorial/1080.fpk", "02031080.FPK"},
    {"fpack/2d/tutorial/1090.fpk", "02031090.FPK"},
};

}  // namespace

// Searches the table from the top: "fpack/2d/story/1003.fpk" gives "02011003.FPK". The result is a
// literal the caller must not free, and `path` must not be null, since strcmp reads it.
extern "C" const char* InstalledPackName(const char* path) {
  for (const InstalledName& name : kInstalledNames) {
    // The whole path has to match to the letter; upper case or a device name in front finds
    // nothing.
    if (strcmp(name.path, path) == 0) return name.compact;
  }
  // Packs outside the three folders come out here, even a 2D one such as "fpack/2d/cmn/0000.fpk",
  // so a caller has to test for null.
  return nullptr;
}
