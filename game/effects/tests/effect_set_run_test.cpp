// An effect data set from the resource cache run as the game runs it: its emitters for 60
// frames of the manager, every pass drawn into a list that fills up, and everything stopped
// and released again.
#include <gtest/gtest.h>

#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/particle_program_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace {

namespace aw = talvok::asset_writer;
using texdict_test::u8;

std::vector<u8> par() {
  aw::ParDef burst;
  burst.rate = -40.0f;
  burst.flags = 1u << 22;  // additive
  burst.program = aw::write_particle_program({{"cell_rand", {0, 4}}, {"mirror_u", {3}}, {"wait", {8000}}});
  aw::ParDef fountain;
  fountain.gravity = 0.05f;
  fountain.drag = 0.9f;
  fountain.flags = 0x3;
  fountain.spread = 0.3f;
  fountain.program = aw::write_particle_program({{"stretch", {0.5}}, {"colour1", {30, 8, 0}}, {"wait", {8000}}});
  aw::ParDef orbit;
  orbit.kind = 2;
  orbit.radius = 2.0f;
  orbit.program = aw::write_particle_program({{"turn_on"}, {"speed", {0.1, 0.0}}, {"wait", {8000}}});
  const aw::ParPtl ptl{0, 9, 0, {burst, fountain, orbit}};
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section({aw::ParGroup{4}})}});
}

TEST(EffectSetRun, ManagerFramesAndPassesLeaveTheHeapAsTheyFoundIt) {
  texdict_test::TexDictGuest guest;
  guest.reset({{"eft/f_psp.ttd", aw::write_ttd({{"1000", texdict_test::plain_picture(8, 0x20)}})}, {"eft/f.par", par()}});
  guest.effects_setup();
  const texdict_test::u32 before = guest.heap_used();
  EXPECT_EQ(guest.particles_sim("eft/f", std::vector<u8>(8, 0xFF)), 9);
  EXPECT_EQ(guest.heap_used(), before);
  EXPECT_EQ(guest.particles_sim("eft/f", std::vector<u8>(8, 0xFF)), 9) << "a second run starts the system again";
  EXPECT_EQ(guest.heap_used(), before);
}

}  // namespace
