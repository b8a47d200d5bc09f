// Guest entry points that the view, fog, model-instance, pose, render-state cache and shadow
// tests call one at a time: a fresh heap, maths tables, resource cache and texture slots over
// a fixed arena, with the test's pack of model files banked and open. Floats travel as their
// bits (the entries reinterpret them); vectors and matrices through guest memory.
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/game_records.h"
#include "core/spine/pause.h"
#include "battle/battle_defeat.h"
#include "battle/pair_event.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "fighters/stage_arena.h"
#include "gamedata/gd_tables.h"
#include "network/adhoc_link.h"
#include "fighters/chr_visible.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "counted_slots.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/draw_verts.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "instance_world.h"
#include "render3d/model/mdl_debug_prims.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_pass_hooks.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/motion/motion_player.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/shadow/shadow.h"
#include "render3d/view/fog_state.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

// Copies the bits without converting the number: 0x3F800000 becomes 1.0f, where a plain cast would
// give 1065353216.0f. memcpy is used because reading the integer through a float pointer would
// break the aliasing rules.
float as_float(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

extern "C" {

// Counts blocks, not bytes. instance_setup makes the main heap afresh, so two counts can be
// compared only when no set-up ran between them.
uint32_t instance_heap_used(void) { return HeapUsedBlocks(&MainHeap); }
// A broken heap stops the module; 1 when it held.
int32_t instance_heap_check(void) {
  // The check hands nothing back here, so the 1 below says only that the call returned.
  HeapCheck(&MainHeap);
  return 1;
}
// Slots 0 to 5 have a counter. The index is unsigned, so a negative number from the caller turns
// into a large one and also gets -1 instead of reading outside the array.
int32_t instance_slot_blocks(uint32_t slot) { return slot < 6 ? CountedBlocks[slot] : -1; }

// The graphics library's writer over `words` words of `buffer`; the words written so far.
void instance_list_begin(uint32_t* buffer, uint32_t words) { ge_list_begin(gu_list(), buffer, words); }
// Reads the same writer that instance_list_begin set up, so that call comes first. An overflowed
// list gives -1 rather than a length, since its words are incomplete; an empty list that held
// gives 0 and stays distinct from it.
int32_t instance_list_size(void) {
  GeListWriter* writer = gu_list();
  return writer->overflow ? -1 : static_cast<int32_t>(ge_list_size(writer));
}

// This and the similar entries below return the address of a global, so the test can read and
// write the object in guest memory without an accessor for each field. Guest pointers are 32 bits
// wide, so the cast to uint32_t loses nothing.
uint32_t instance_console(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameConsole)); }
// instance_setup clears this object and then fills in its unit matrix, projection and view
// pointers, so values the test writes here must be written after the set-up. The address itself
// stays the same for the whole run.
uint32_t instance_sys_work(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameSysWork)); }
// Each instance_setup zeroes GameView, so a view made current earlier has to be set again after
// it.
uint32_t instance_view_words(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameView)); }
// Unlike GameView, GameFog has no line in instance_setup that clears it; a test that needs a known
// fog should put it in that state itself.
uint32_t instance_fog_state(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameFog)); }
uint32_t instance_pads(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GamePads)); }
// instance_setup points GameSysWork.projection at this object, so a matrix written through this
// address is what that pointer leads to until something repoints it.
uint32_t instance_default_projection(void) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameDefaultProjection));
}

// The view's free-camera steps and queries with float arguments.
void instance_view_orbit(ViewCamera* view, uint32_t x, uint32_t y) { ViewOrbit(view, as_float(x), as_float(y)); }
// Both amounts are float bits; passing the integer 1 would mean a tiny denormal, not 1.0.
void instance_view_pan(ViewCamera* view, uint32_t x, uint32_t y) { ViewPan(view, as_float(x), as_float(y)); }
void instance_view_dolly(ViewCamera* view, uint32_t y) { ViewDolly(view, as_float(y)); }
void instance_view_zoom(ViewCamera* view, uint32_t y) { ViewZoomFov(view, as_float(y)); }
void instance_view_roll(ViewCamera* view, uint32_t x) { ViewRollBy(view, as_float(x)); }
// The view and the point are guest addresses and pass straight through; the radius alone travels
// as bits, so 0.5 arrives as 0x3F000000.
int32_t instance_view_visible(const ViewCamera* view, const SdkVec3* point, uint32_t radius) {
  return ViewIsPointVisible(view, point, as_float(radius));
}
// The GU's matrices: projection, view and model from `matrices`, then the point's screen place.
void instance_point_to_screen(float* out, const SdkMat4* matrices, const SdkVec3* point) {
  // The mode number is also the index into `matrices`, so the caller must lay the array out in the
  // order of the GUM constants. The loop ends with the model mode selected, and the mode that was
  // current before is not put back.
  for (int mode = GUM_PROJECTION; mode <= GUM_MODEL; ++mode) {
    gum_matrix_mode(mode);
    // Loading replaces the top matrix of the selected stack instead of multiplying into it, so
    // results from an earlier call do not build up. The stacks come from gum_init in
    // instance_setup, which therefore has to run first.
    gum_load_matrix(&matrices[mode]);
  }
  // Takes only the point and no matrices, which is why all three are loaded beforehand.
  ViewPointToScreen(out, point);
}

// The fog's calls with float arguments.
void instance_fog_start(int32_t frames, uint32_t colour_from, uint32_t colour_to, const float* values) {
  // These four floats are read from guest memory, where they are already floats, so no as_float is
  // needed. `values` must hold at least four, and their order is the order of the arguments.
  FogStart(frames, colour_from, colour_to, values[0], values[1], values[2], values[3]);
}
void instance_fog_set(int32_t frames, uint32_t colour, uint32_t near_z, uint32_t far_z) {
  // The colour stays an integer word; only the two distances are reinterpreted. A fog from 1.0 to
  // 6.0 arrives as 0x3F800000 and 0x40C00000.
  FogSet(frames, colour, as_float(near_z), as_float(far_z));
}
void instance_fog_fade_to(int32_t frames, uint32_t colour, uint32_t near_z, uint32_t far_z) {
  // Has the same argument layout as instance_fog_set, so a test can send one set of words to
  // either entry and compare the outcomes.
  FogFadeTo(frames, colour, as_float(near_z), as_float(far_z));
}
void instance_fog_default(uint32_t colour, uint32_t near_z, uint32_t far_z) {
  // There is no frame count here, so the colour is the first word; arguments laid out for
  // instance_fog_set would be off by one.
  FogSetDefault(colour, as_float(near_z), as_float(far_z));
}

// instance_setup does not write to GameState itself, so a flag that a test sets here should be
// taken back by the test before the next case.
uint32_t instance_game_state(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameState)); }
uint32_t instance_battle(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameBattle)); }
// The pool itself is set up by ShadowInit, which is an entry of its own and not a part of
// instance_setup; call it before creating shadows.
uint32_t instance_shadows(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameShadows)); }
// There is no & here, unlike the other entries: the value returned is where the vertices start.
uint32_t instance_shadow_verts(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GameShadowVerts)); }
Shadow* instance_shadow_create(FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t node,
                               uint32_t radius) {
  // The radius alone is reinterpreted. The shadow's pointer goes back to the test as a guest
  // address, so its fields can be inspected in memory.
  return ShadowCreate(fighter, model, flags, node, as_float(radius));
}

// The motion player's starts with the blend's float.
int32_t instance_mot_play(MotionPlayer* player, int32_t number, uint32_t blend) {
  // `blend` is float bits, so 0 means 0.0f and 0x41000000 means 8.0f; the result is passed back
  // unchanged.
  return MotPlay(player, number, as_float(blend));
}
int32_t instance_mot_play_with(MotionPlayer* player, const MotionPlayer* other, int32_t number, uint32_t blend) {
  // Differs from instance_mot_play by the second player, which shifts the number and the blend one
  // argument along.
  return MotPlayWith(player, other, number, as_float(blend));
}

// The .bam poses at a float time.
void instance_bam_apply(ModelInstance* model, uint32_t time, int32_t swap) {
  // Any nonzero `swap` picks the swapping variant, so one entry covers both calls with the same
  // model and time. A time of 2.5 arrives as 0x40200000.
  if (swap != 0) {
    BamApplyFrameSwap(model, as_float(time));
  } else {
    BamApplyFrame(model, as_float(time));
  }
}
// `half` is an integer and goes through as it is; only the time is reinterpreted.
void instance_bam_seek(ModelInstance* model, int32_t half, uint32_t time) { BamSeek(model, half, as_float(time)); }

uint32_t instance_pause(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GamePause)); }
uint32_t instance_camera_globals(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameCamera)); }
void instance_cam_shake(BattleCamera* cam, int32_t frames, int32_t curve, uint32_t horizontal, uint32_t vertical) {
  // The frames and the curve are plain integers, while the two strengths are float bits: a purely
  // horizontal shake of 1.0 is 0x3F800000 followed by 0.
  CamRequestShake(cam, frames, curve, as_float(horizontal), as_float(vertical));
}

// The pass's hook run on the instance with the value; 0 when the pass has none.
int32_t instance_pass_hook(int32_t pass, ModelInstance* instance, int32_t value) {
  // The hook is looked up on each call and not kept, so the entry follows whatever the pass has at
  // that moment.
  const MdlPassHook hook = MdlPassHookFor(pass);
  // Calling through a null pointer would jump to address zero, so a pass without a hook is
  // reported instead.
  if (hook == nullptr) return 0;
  hook(instance, value);
  // The 1 says only that a hook ran; its effect has to be read from the instance.
  return 1;
}

// Runs none of the entries and builds no world: it only reports their addresses. The caller then
// starts with instance_setup, the first address, since the other calls work on the heap, matrix
// stacks and caches it makes.
void test_main(void) {
  // The results carry no names, so an entry is known only by its position: instance_setup is
  // result 0, instance_slot_blocks result 3 and instance_default_projection result 10. Adding,
  // removing or moving an entry shifts all that follow, so the reader's list must change with this
  // one; appending at the end disturbs nothing. Some rows hold one entry and others two, so count
  // entries, not rows. Listing a function here also keeps the linker from dropping it as
  // unreferenced.
  const void* const entries[] = {
      reinterpret_cast<const void*>(instance_setup),       reinterpret_cast<const void*>(instance_heap_used),
      reinterpret_cast<const void*>(instance_heap_check),  reinterpret_cast<const void*>(instance_slot_blocks),
      reinterpret_cast<const void*>(instance_list_begin),  reinterpret_cast<const void*>(instance_list_size),
      reinterpret_cast<const void*>(instance_sys_work),    reinterpret_cast<const void*>(instance_view_words),
      reinterpret_cast<const void*>(instance_fog_state),   reinterpret_cast<const void*>(instance_pads),
      reinterpret_cast<const void*>(instance_default_projection),
      reinterpret_cast<const void*>(ViewInit),             reinterpret_cast<const void*>(ViewGetCurrent),
      reinterpret_cast<const void*>(ViewClearCurrent),     reinterpret_cast<const void*>(ViewUpdateMatrices),
      reinterpret_cast<const void*>(ViewStep),             reinterpret_cast<const void*>(ViewGetUp),
      reinterpret_cast<const void*>(ViewGetRight),         reinterpret_cast<const void*>(MtxAxisAngle),
      reinterpret_cast<const void*>(instance_view_orbit),  reinterpret_cast<const void*>(instance_view_pan),
      reinterpret_cast<const void*>(instance_view_dolly),  reinterpret_cast<const void*>(instance_view_zoom),
      reinterpret_cast<const void*>(instance_view_roll),   reinterpret_cast<const void*>(instance_view_visible),
      reinterpret_cast<const void*>(instance_point_to_screen),
      reinterpret_cast<const void*>(instance_fog_start),   reinterpret_cast<const void*>(instance_fog_set),
      reinterpret_cast<const void*>(instance_fog_fade_to), reinterpret_cast<const void*>(instance_fog_default),
      reinterpret_cast<const void*>(FogApply),             reinterpret_cast<const void*>(FogReset),
      reinterpret_cast<const void*>(FogStep),              reinterpret_cast<const void*>(FogEmit),
      reinterpret_cast<const void*>(MdlSystemInit),        reinterpret_cast<const void*>(MdlCreate),
      reinterpret_cast<const void*>(MdlClone),             reinterpret_cast<const void*>(MdlCloneReload),
      reinterpret_cast<const void*>(MdlAttach),            reinterpret_cast<const void*>(MdlDestroy),
      reinterpret_cast<const void*>(MdlDestroyAll),        reinterpret_cast<const void*>(MdlLiveGet),
      reinterpret_cast<const void*>(MdlLiveCount),         reinterpret_cast<const void*>(MdlGetAttached),
      reinterpret_cast<const void*>(MdlFirstVisibleClone), reinterpret_cast<const void*>(MdlGetAttachment),
      reinterpret_cast<const void*>(MdlFindAttachment),    reinterpret_cast<const void*>(MdlFindNodeState),
      reinterpret_cast<const void*>(MdlNodeValidDeep),     reinterpret_cast<const void*>(MdlMaxNodeCount),
      reinterpret_cast<const void*>(MdlFlagOp),            reinterpret_cast<const void*>(MdlLoadRotationTable),
      reinterpret_cast<const void*>(MdlRotationTable),     reinterpret_cast<const void*>(MdlNodeWorldMatrix),
      reinterpret_cast<const void*>(ResReleaseByType),     reinterpret_cast<const void*>(MdlUpdatePose),
      reinterpret_cast<const void*>(MdlUpdateAllNodes),    reinterpret_cast<const void*>(MdlUpdateNodeMatrix),
      reinterpret_cast<const void*>(MdlGetRootPos),        reinterpret_cast<const void*>(MdlGetYaw),
      reinterpret_cast<const void*>(MdlMoveBy),            reinterpret_cast<const void*>(MdlSetRootPos),
      reinterpret_cast<const void*>(MdlRotateY),           reinterpret_cast<const void*>(MdlSetYaw),
      reinterpret_cast<const void*>(MdlCopyPose),          reinterpret_cast<const void*>(MdlSetNodeFlags),
      reinterpret_cast<const void*>(MdlToggleNodeFlags),   reinterpret_cast<const void*>(MdlClearNodeFlags),
      reinterpret_cast<const void*>(MdlAssignNodeFlags),   reinterpret_cast<const void*>(MdlDraw),
      reinterpret_cast<const void*>(MdlDrawNoCull),        reinterpret_cast<const void*>(MdlDrawFlat),
      reinterpret_cast<const void*>(MdlViewMatrixOrUnit),  reinterpret_cast<const void*>(MdlUpdateParts),
      reinterpret_cast<const void*>(instance_game_state),  reinterpret_cast<const void*>(instance_battle),
      reinterpret_cast<const void*>(instance_shadows),     reinterpret_cast<const void*>(instance_shadow_verts),
      reinterpret_cast<const void*>(instance_shadow_create), reinterpret_cast<const void*>(ShadowInit),
      reinterpret_cast<const void*>(ShadowTask),           reinterpret_cast<const void*>(ShadowDrawAll),
      reinterpret_cast<const void*>(ShadowDraw),           reinterpret_cast<const void*>(TaskInit),
      reinterpret_cast<const void*>(TaskRunAll),           reinterpret_cast<const void*>(ChrIsVisible),
      reinterpret_cast<const void*>(RendRecordFrameDefaults), reinterpret_cast<const void*>(RendSetDepthMode),
      reinterpret_cast<const void*>(RendSetBlendMode),     reinterpret_cast<const void*>(RendSetDepthFunc),
      reinterpret_cast<const void*>(RendSetBlend),         reinterpret_cast<const void*>(RendSetTexWrap),
      reinterpret_cast<const void*>(RendSetTexFunc),       reinterpret_cast<const void*>(RendFlushState),
      reinterpret_cast<const void*>(DrawSetShadeModel),    reinterpret_cast<const void*>(MotCreate),
      reinterpret_cast<const void*>(MotDestroy),           reinterpret_cast<const void*>(MotSetBank),
      reinterpret_cast<const void*>(MotFindData),          reinterpret_cast<const void*>(instance_mot_play),
      reinterpret_cast<const void*>(instance_mot_play_with), reinterpret_cast<const void*>(MotFindBank),
      reinterpret_cast<const void*>(MotFindBankWith),      reinterpret_cast<const void*>(MotAnyBankHas),
      reinterpret_cast<const void*>(MotTakeResRev),        reinterpret_cast<const void*>(MotStep),
      reinterpret_cast<const void*>(MotApply),             reinterpret_cast<const void*>(MotCapturePose),
      reinterpret_cast<const void*>(MotCopyState),         reinterpret_cast<const void*>(find_resource),
      reinterpret_cast<const void*>(BamFind),              reinterpret_cast<const void*>(TuvFind),
      reinterpret_cast<const void*>(MilFind),              reinterpret_cast<const void*>(BamStep),
      reinterpret_cast<const void*>(instance_bam_apply),   reinterpret_cast<const void*>(instance_bam_seek),
      reinterpret_cast<const void*>(BamSetCursors),        reinterpret_cast<const void*>(BamSetAllCursors),
      reinterpret_cast<const void*>(BamResetCursors),      reinterpret_cast<const void*>(DbgInit),
      reinterpret_cast<const void*>(instance_console),     reinterpret_cast<const void*>(instance_camera_globals),
      reinterpret_cast<const void*>(CamCreate),            reinterpret_cast<const void*>(CamDestroy),
      reinterpret_cast<const void*>(CamRegisterBattle),    reinterpret_cast<const void*>(CamGetBattle),
      reinterpret_cast<const void*>(CamSetMode),           reinterpret_cast<const void*>(instance_cam_shake),
      reinterpret_cast<const void*>(CamStopShake),         reinterpret_cast<const void*>(CamSetPath),
      reinterpret_cast<const void*>(CamSetPathHold),       reinterpret_cast<const void*>(CamGetPathHold),
      reinterpret_cast<const void*>(CamUpdate),            reinterpret_cast<const void*>(CamApply),
      reinterpret_cast<const void*>(CamMoveActive),        reinterpret_cast<const void*>(CamIsEventActive),
      reinterpret_cast<const void*>(CamStepShake),         reinterpret_cast<const void*>(instance_pause),
      reinterpret_cast<const void*>(ChrSlotTable),         reinterpret_cast<const void*>(ChrGetByPlayer),
      reinterpret_cast<const void*>(ChrInPlay),            reinterpret_cast<const void*>(ChrGetTargetOfPlayer),
      reinterpret_cast<const void*>(ChrGetTeamFirst),      reinterpret_cast<const void*>(ChrGetPartner),
      reinterpret_cast<const void*>(ChrCharClass),         reinterpret_cast<const void*>(ChrGetPairClass),
      reinterpret_cast<const void*>(BtlIsDefeated),        reinterpret_cast<const void*>(StgGetArenaCorner),
      reinterpret_cast<const void*>(BtlPairEvent),         reinterpret_cast<const void*>(GdTablesInit),
      reinterpret_cast<const void*>(CamRequestMode),       reinterpret_cast<const void*>(CamResetRequests),
      reinterpret_cast<const void*>(CamFocusPoint),        reinterpret_cast<const void*>(CamFocusPointGroup),
      reinterpret_cast<const void*>(CamMatrixFromBones),   reinterpret_cast<const void*>(CamTrackPair),
      reinterpret_cast<const void*>(CamTrackGroup),        reinterpret_cast<const void*>(CamClashCheck),
      reinterpret_cast<const void*>(AdhocSetLinkKind),
      reinterpret_cast<const void*>(instance_pass_hook),
      reinterpret_cast<const void*>(DbgPrimAlloc),         reinterpret_cast<const void*>(DbgPrimVector),
      reinterpret_cast<const void*>(DbgPrimPair),          reinterpret_cast<const void*>(DbgPrimWords),
      reinterpret_cast<const void*>(instance_open)};
  // Casting each function to const void* let signatures of different kinds share one array; here
  // each becomes a 32-bit word, put out in array order.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
