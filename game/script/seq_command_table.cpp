// The command table at its fixed address, zeroed with the image and filled at start-up from
// the groups' handlers; an empty slot stops the program that names it.
#include "core/base/pin.h"
#include "script/seq_commands.h"
#include "script/seq_layout_access.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

// Indexed by group number, the low byte of an instruction word. It has no handlers until SeqVmInit
// has run.
GAME_PIN(SEQ_COMMAND_TABLE) SeqCommandFn SeqCommandTable[kSeqCommandGroups];

namespace {

// 65536 / 360: the 16-bit angle units in one degree, so 90 degrees come to 16384.
constexpr float kDegreesToAngle = 182.04445f;

// The handler of each group, by group number; the command families fill their rows.
constexpr SeqCommandFn kGroupHandlers[kSeqCommandGroups] = {
    SeqGroupSystem,    SeqGroupFlow,   SeqGroupTasks,   SeqGroupMoves,
    SeqGroupInt32,     SeqGroupInt8,   SeqGroupInt16,   SeqGroupNumberText,
    SeqGroupFloats,    SeqGroupAddresses, nullptr,      SeqGroupVectors,
    SeqGroupMatrices,  nullptr,        nullptr,         nullptr,
    nullptr,           nullptr,        nullptr,         nullptr,
    SeqGroupMemory,    SeqGroupFiles,  nullptr,         SeqGroupResources,
};

// The groups past the first rows: {group, handler}.
struct GroupRow {
  // Used directly as the index into SeqCommandTable, with no range check, so it must stay below
  // kSeqCommandGroups.
  uint8_t group;
  SeqCommandFn handler;
};
// Rows may stand in any order, since each names its own slot; if a group appeared twice, the later
// row would win. Groups 26, 35 and 116 share SeqGroupEmpty, which stops the program with a reason
// of its own.
constexpr GroupRow kLaterGroups[] = {
    {24, SeqGroupModels},   {25, SeqGroupMotions},    {26, SeqGroupEmpty},
    {27, SeqGroupPause},    {28, SeqGroupSound},      {29, SeqGroupConsole},
    {30, SeqGroupRender},   {32, SeqGroupLights},     {33, SeqGroupView},
    {35, SeqGroupEmpty},    {63, SeqGroupCamera},
    {40, SeqGroupLayout},   {41, SeqGroupLytJump},    {42, SeqGroupLytVars},
    {43, SeqGroupLytParts}, {44, SeqGroupLytPos},     {45, SeqGroupLytScale},
    {46, SeqGroupLytRot},   {47, SeqGroupLytShake},   {48, SeqGroupLytKind},
    {49, SeqGroupLytColor}, {51, SeqGroupLytRegs},    {57, SeqGroupTextBoxes},
    {80, SeqGroupStage},    {81, SeqGroupStageCollision},
    {50, SeqGroupModelParts}, {54, SeqGroupStarts},   {55, SeqGroupUi2dPrograms},
    {56, SeqGroupDraw2d},   {58, SeqGroupPartKinds},  {95, SeqGroupPractice},
    {125, SeqGroupScnGame}, {126, SeqGroupScnPlayer}, {127, SeqGroupScnActors},
    {128, SeqGroupScnItems}, {129, SeqGroupScnSpawn},
    {73, SeqGroupFighterState}, {72, SeqGroupFighterMotion}, {75, SeqGroupFighterVolumes},
    {76, SeqGroupObjectPair},   {71, SeqGroupFighterActions}, {74, SeqGroupFighterLooks},
    {60, SeqGroupBattleSetup}, {62, SeqGroupRewards}, {65, SeqGroupPaths},
    {68, SeqGroupProgress},  {121, SeqGroupOptions}, {122, SeqGroupSysFlags},
    {120, SeqGroupSaveMenu}, {135, SeqGroupAdhoc}, {136, SeqGroupRanking},
    {100, SeqGroupCpu},      {110, SeqGroupChainSystem}, {111, SeqGroupChainNodes},
    {112, SeqGroupChains},   {113, SeqGroupLookAt},   {115, SeqGroupMotionProbe},
    {116, SeqGroupEmpty},    {88, SeqGroupShots},
    {70, SeqGroupFighterRoster},
    {85, SeqGroupEffectSpawns}, {86, SeqGroupEffectTasks}, {90, SeqGroupEffectCommands},
    {61, SeqGroupBattleFlow}, {66, SeqGroupSides},   {67, SeqGroupGoals},
};

}  // namespace

// Must run before any program does: commands are found through the table, and angle conversions
// multiply by the factor set here.
extern "C" void SeqVmInit(void) {
  // Copies the whole table, nulls included, so slots without a handler are cleared as well. It has
  // to come before the loop, or it would wipe the later groups: slot 24 is null here and gets
  // SeqGroupModels below.
  memcpy(SeqCommandTable, kGroupHandlers, sizeof SeqCommandTable);
  for (const GroupRow& row : kLaterGroups) SeqCommandTable[row.group] = row.handler;
  // SeqDegreesAngle reads this variable rather than the constant.
  SeqDegreesToAngle = kDegreesToAngle;
  SeqScriptMode = -1;
  SeqLayoutSharedReset();
  SeqIdListInit();
}
