#include "acting_package.h"

#include <bit>

#include "talvok/seq_asm/seq_asm.h"

namespace fighter_assets {

namespace {

namespace asm_ = talvok::seq_asm;
using namespace acting;

std::string float_of(float v) { return std::to_string(static_cast<kelprun::i32>(std::bit_cast<kelprun::u32>(v))); }
std::string n(int v) { return std::to_string(v); }

constexpr const char* kForms =
    "hold,0,0,\nwaitf,1,0,h\njmp,1,50,c\njz,1,51,c\nimov,4,1,2\nicmp,4,2,2\nitest,4,3,2\nior,4,23,2o\nfmov,8,1,2\n";

// Each frame: tracking kept on (+540 0x8000); once an action has just been committed (+540
// 0x1000000) its action state (+532) and speeds: forward +1372; for the square's attack the
// attack state and its attack set open (+3268 bit 0x1); for the jump its airborne
// state (+532 0x8, so that the chain does not start it again while the press lasts), the
// forward speed carried (+1400), the vertical speed (+1348) and gravity (+1352).
std::string speed_thread() {
  const auto speed = [](const char* label, float forward) {
    return std::string(label) + ":\n  fmov [h44+1372], #" + float_of(forward) + "\n  jmp next\n";
  };
  return ".program threads=1 globals=2928 stack=4\n"
         "frame:\n"
         "  ior [h44+540], [h44+540], #0x8000\n"
         "  itest [h44+540], #0x1000000\n"
         "  jz next\n"
         "  imov [h44+532], #0\n"
         "  icmp [h44+1512], #" + n(kWalk) + "\n  jz walk\n"
         "  icmp [h44+1512], #" + n(kWalkBack) + "\n  jz back\n"
         "  icmp [h44+1512], #" + n(kDash) + "\n  jz dash\n"
         "  icmp [h44+1512], #" + n(kJump) + "\n  jz jump\n"
         "  icmp [h44+1512], #" + n(kHeavyAttack) + "\n  jz heavy\n" +
         speed("still", 0.0f) + speed("walk", kWalkSpeed) + speed("back", kBackSpeed) + speed("dash", kDashSpeed) +
         "heavy:\n"
         "  imov [h44+532], #" + n(kAttackState) + "\n"
         "  ior [h44+3268], [h44+3268], #1\n" + speed("heavy_still", 0.0f) +
         "jump:\n"
         "  imov [h44+532], #" + n(kJumpState) + "\n"
         "  fmov [h44+1400], [h44+1372]\n"
         "  fmov [h44+1372], #" + float_of(0.0f) + "\n"
         "  fmov [h44+1348], #" + float_of(kJumpSpeed) + "\n"
         "  fmov [h44+1352], #" + float_of(kGravity) + "\n"
         "next:\n"
         "  waitf 1\n"
         "  jmp frame\n";
}

// The action table and its programs: op 6 the action list, op 4 any of the source's masked
// bits (source 2: the pressed word), op 12 the decision's conditions reset (none), op 2 its
// window (open from the attack set's opening, never closing), op 0 the decision, op 24 the
// end.
std::string programs() {
  return "actions: .word standing, walking, heavy_attack, -1\n"
         "standing: .word 6, 1, " + n(kStand) + ", 4, 2, 128, 128, 0, " + n(kStandingProgram) + ", 24\n" +
         "walking: .word 6, 2, " + n(kWalk) + ", " + n(kWalkBack) + ", 4, 2, 64, 64, 0, " + n(kWalkingProgram) +
         ", 24\n"
         "heavy_attack: .word 6, 1, " + n(kHeavyAttack) + ", 12, 2, 0, -1, 0, 0, " + n(kFollowUp) + ", 24\n";
}

// Cross or square pressed (source 2, halves 2 and 0), any directions and states: an attack.
std::string buttons() {
  return "buttons: .word 2, 0, 128, 0, 0, " + n(kAttack) + ", 2, 0, 16, 0, 0, " + n(kHeavyAttack) +
         ", -1, 0, 0, 0, 0, 0\n";
}

// Down, down-forward, forward held a frame each within 10, then square pressed within 8; a
// ground command (0x10) that starts when the fighter is free (kind 1), condition 0.
std::string commands() {
  return "cmds: .word 17, 0, qc, -1\n"
         "qc: .word 1, -1, 1, 1, 15, 2, 1, 10, 1, 1, 15, 10, 1, 10, 1, 1, 15, 8, 3, 8, 1, 2, 240, 16, 0, " +
         n(kDash) + ", " + std::to_string(kCommandFrames) + ", 27\n";
}

}  // namespace

const ActingPackage& acting_package() {
  static const ActingPackage p = [] {
    const asm_::Assembly a =
        asm_::assemble(speed_thread() + programs() + buttons() + commands(), asm_::parse_forms(kForms));
    return ActingPackage{{a.bytes.begin(), a.bytes.end()}, a.labels.at("actions"), a.labels.at("buttons"),
                         a.labels.at("cmds")};
  }();
  return p;
}

}  // namespace fighter_assets
