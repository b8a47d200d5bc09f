/*
 * Checks two functions on path text alone, with no disc image. One splits a guest path into the
 * components that a lookup walks, or gives a reason for refusing it. The other tells whether a
 * full name ends in a given path at a component boundary.
 */
#include "talvok/disc/disc_path.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ResolveDiscPath, GuestPathsBecomeComponentsOrTheReasonTheyCannot) {
  using Components = std::vector<std::string>;
  // A path without a device gets PSP_GAME and USRDIR put in front, so "" means that folder, while
  // "disc0:" means the root and has no components. Empty parts and "." drop out. Components are
  // empty whenever there is an error. The raw sector form needs the slash: "disc0:/SCE_LBN" is
  // refused in any case, but "disc0:sce_lbn" is an ordinary name.
  struct Case {
    const char* path;
    Components components;
    const char* error;
  } cases[] = {
      {"data/fpack/sector.lst", {"PSP_GAME", "USRDIR", "data", "fpack", "sector.lst"}, ""},
      {"disc0:/PSP_GAME//USRDIR/./x.bin", {"PSP_GAME", "USRDIR", "x.bin"}, ""},
      {"DISC0:/x", {"x"}, ""},
      {"Disc0:x/", {"x"}, ""},
      {"disc0:", {}, ""},
      {"disc0:/", {}, ""},
      {"disc0:///.//", {}, ""},
      {"", {"PSP_GAME", "USRDIR"}, ""},
      {"ms0:/x", {}, "device is not implemented"},
      {"host0:x", {}, "device is not implemented"},
      {"umd0:/x", {}, "device is not implemented"},
      {"disc:/x", {}, "device is not implemented"},
      {"disc0:/sce_lbn0x10_size0x800", {}, "raw sector path is not implemented"},
      {"disc0:/SCE_LBN", {}, "raw sector path is not implemented"},
      {"disc0:/sce_lb", {"sce_lb"}, ""},
      {"disc0:sce_lbn", {"sce_lbn"}, ""},
      {"disc0:/a/../b", {}, "path with .. is not implemented"},
      {"../b", {}, "path with .. is not implemented"},
      {"disc0:/a/..b", {"a", "..b"}, ""},
  };
  for (const Case& c : cases) {
    const DiscPath path = resolve_disc_path(c.path);
    EXPECT_EQ(path.components, c.components) << c.path;
    EXPECT_EQ(path.error, c.error) << c.path;
  }
}

// Case is ignored. The match must start at the beginning of the name or right after a slash, so
// "sector.lst" does not match "oldsector.lst". An empty path matches nothing.
TEST(NamesMatchAtComponent, WholeNamesOrTheirEndAfterASlash) {
  struct Case {
    const char* name;
    const char* path;
    bool match;
  } cases[] = {
      {"disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", "fpack/cmn/0000.fpk", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", "FPACK/CMN/0000.FPK", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", "cmn/0000.fpk", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/2d/cmn/0000.fpk", "cmn/0000.fpk", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/xcmn/0000.fpk", "cmn/0000.fpk", false},
      {"fpack/cmn/0000.fpk", "fpack/cmn/0000.fpk", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst", "sector.lst", true},
      {"disc0:/PSP_GAME/USRDIR/data/fpack/oldsector.lst", "sector.lst", false},
      {"anything", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(names_match_at_component(c.name, c.path), c.match) << c.name << " " << c.path;
}

}  // namespace
}  // namespace talvok
