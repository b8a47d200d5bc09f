/* Talvok7Main: one loadable segment from 0x08804000 holding code, read-only data, the import
   stubs at their fixed address, the module information, the import tables, data and bss.
   The fixed addresses come from the guest address map (talvok_guest_addresses.ld); the
   pinned records lie at their addresses between the data and the rest of the bss
   (talvok_guest_pins.ld). */
INCLUDE talvok_guest_addresses.ld

OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)
/* The script machine's watched entries are in the image at their pins whether or not game
   code calls them yet. */
EXTERN(create_fighter fighter_input_from_pad ChrReadPadButtons GdModelPathCall build_resource_path GdAiLevel SeqRunFrame SeqFetch2 SeqFetch1 SeqInit)
/* So are the pinned records whose code nothing calls yet: the name selector's scratch name,
   the run lists and the mode tables. */
EXTERN(IdListScratch GdRunLists GdModeTable0 GdModeTable1)
/* The view words, which the battle camera's views make current, and the shadows' vertex
   buffers and row tables, which its scene draw and the scripts use. */
EXTERN(GameView GameShadowVerts GameRowTableA)
/* The chain block, which the scripts' secondary-motion commands address. */
EXTERN(ChainBlock)
/* The effect random seeds, which the effect system's start resets and rollback restores. */
EXTERN(GameEftSeeds)
/* The attachment tables, which the scripts fill from the packages they load. */
EXTERN(AttachValueTable AttachMaterials AttachCustomSets)
/* The fighters' tables and the two-fighter event block, which the host reads. */
EXTERN(GameEventBlock ObjectSlotTable GameTeamHeads CpuNeutralPad)
/* The stage runs' result words, the random roster and the stage start's words, which the
   scripts' battle commands read and write. */
EXTERN(GameStageResult StageStartWord RandomRoster GameMode3Stage)

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  /* Code in sections around the functions pinned at fixed addresses (host features hook
     them): the start code and the SDK up to the SDK's memory copy, then one section per
     pinned entry, each ending before the next pin, up to PadUpdate. The game's libraries
     fill the rooms behind the pins by name (the first room is the smallest); the code of
     every other library follows SeqInit, in the largest room (the battle, text, files and save
     layers among them), and so do the fighter, record-keeping, battle flow, computer
     player, secondary-motion and shot command families, which the script machine's room has
     no space for, and the fighters' action selection chain with its reactions and event steps,
     which the fighters' room has none for. The battle library's read-only data and the secondary motion's set-up tables
     lie there too, behind that code: the read-only room before the stubs cannot hold them once
     the battle's passes are in. The holes between are no code. */
  . = TALVOK_GUEST_LOAD_BASE;
  .text : {
    KEEP(*(.text.start))
    *libtalvok_sdk.a:*(.text .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_SDK_MEMCPY,
         "the start code and the SDK run past the memory copy's fixed address (SDK_MEMCPY)")

  . = TALVOK_GUEST_SDK_MEMCPY;
  .text.game : {
    KEEP(*(.pinned_text.SDK_MEMCPY))
    *libtalvok_game_core.a:*(.text .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_CREATE_FIGHTER,
         "game code runs past create_fighter's fixed address (CREATE_FIGHTER): move libraries behind it")

  . = TALVOK_GUEST_CREATE_FIGHTER;
  .text.create_fighter : {
    KEEP(*(.pinned_text.CREATE_FIGHTER))
    *libtalvok_game_fighters.a:*(EXCLUDE_FILE(*chr_select_action.cpp.o *chr_chain_steps.cpp.o *chr_basic_move.cpp.o *chr_command_decision.cpp.o *chr_reactions.cpp.o *chr_recoveries.cpp.o *chr_throw_outcome.cpp.o *chr_event_*.cpp.o *chr_rush.cpp.o) .text
                                 EXCLUDE_FILE(*chr_select_action.cpp.o *chr_chain_steps.cpp.o *chr_basic_move.cpp.o *chr_command_decision.cpp.o *chr_reactions.cpp.o *chr_recoveries.cpp.o *chr_throw_outcome.cpp.o *chr_event_*.cpp.o *chr_rush.cpp.o) .text.*)
    *libtalvok_game_data.a:*(.text .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_PAD_ROUTINE,
         "the code behind create_fighter runs into the pin PAD_ROUTINE: move libraries behind it")

  . = TALVOK_GUEST_PAD_ROUTINE;
  .text.fighter_input_from_pad : { KEEP(*(.pinned_text.PAD_ROUTINE)) } :image
  ASSERT(. <= TALVOK_GUEST_CHR_READ_PAD_BUTTONS, "fighter_input_from_pad runs into the pin CHR_READ_PAD_BUTTONS")

  . = TALVOK_GUEST_CHR_READ_PAD_BUTTONS;
  /* The command families named below go with the rest of the code behind SeqInit. */
  .text.chr_read_pad_buttons : {
    KEEP(*(.pinned_text.CHR_READ_PAD_BUTTONS))
    *libtalvok_game_script.a:*(EXCLUDE_FILE(*seq_cmd_fighter_*.cpp.o *seq_cmd_setup.cpp.o *seq_cmd_progress*.cpp.o *seq_cmd_save*.cpp.o *seq_cmd_adhoc.cpp.o *seq_cmd_ranking.cpp.o *seq_cmd_cpu*.cpp.o *seq_cmd_chains.cpp.o *seq_cmd_shots.cpp.o *seq_cmd_battle_flow.cpp.o *seq_cmd_goals.cpp.o *seq_cmd_effect*.cpp.o) .text
                               EXCLUDE_FILE(*seq_cmd_fighter_*.cpp.o *seq_cmd_setup.cpp.o *seq_cmd_progress*.cpp.o *seq_cmd_save*.cpp.o *seq_cmd_adhoc.cpp.o *seq_cmd_ranking.cpp.o *seq_cmd_cpu*.cpp.o *seq_cmd_chains.cpp.o *seq_cmd_shots.cpp.o *seq_cmd_battle_flow.cpp.o *seq_cmd_goals.cpp.o *seq_cmd_effect*.cpp.o) .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_FIGHTER_MODEL_LOAD,
         "the code behind ChrReadPadButtons runs past build_resource_path's fixed address (FIGHTER_MODEL_LOAD): move libraries behind it")

  . = TALVOK_GUEST_FIGHTER_MODEL_LOAD;
  .text.build_resource_path : { KEEP(*(.pinned_text.FIGHTER_MODEL_LOAD)) } :image
  ASSERT(. <= TALVOK_GUEST_GD_AI_LEVEL, "build_resource_path runs into the pin GD_AI_LEVEL")

  . = TALVOK_GUEST_GD_AI_LEVEL;
  .text.gd_ai_level : {
    KEEP(*(.pinned_text.GD_AI_LEVEL))
    *libtalvok_game_ui2d.a:*(.text .text.*)
    *libtalvok_game_secondary_motion.a:*(.text .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_SEQ_RUN_FRAME, "GdAiLevel and the code behind it run into the pin SEQ_RUN_FRAME")

  . = TALVOK_GUEST_SEQ_RUN_FRAME;
  .text.seq_run_frame : { KEEP(*(.pinned_text.SEQ_RUN_FRAME)) } :image
  ASSERT(. <= TALVOK_GUEST_SEQ_FETCH2, "SeqRunFrame runs into the pin SEQ_FETCH2")

  . = TALVOK_GUEST_SEQ_FETCH2;
  .text.seq_fetch2 : { KEEP(*(.pinned_text.SEQ_FETCH2)) } :image
  ASSERT(. <= TALVOK_GUEST_SEQ_FETCH1, "SeqFetch2 runs into the pin SEQ_FETCH1")

  . = TALVOK_GUEST_SEQ_FETCH1;
  .text.seq_fetch1 : { KEEP(*(.pinned_text.SEQ_FETCH1)) } :image
  ASSERT(. <= TALVOK_GUEST_SEQ_INIT, "SeqFetch1 runs into the pin SEQ_INIT")

  . = TALVOK_GUEST_SEQ_INIT;
  .text.seq_init : {
    KEEP(*(.pinned_text.SEQ_INIT))
    *(EXCLUDE_FILE(*libtalvok_game_effects.a:* *libtalvok_game_network.a:* *mode3_*.cpp.o *seq_cmd_progress_rules.cpp.o) .text EXCLUDE_FILE(*libtalvok_game_effects.a:* *libtalvok_game_network.a:* *mode3_*.cpp.o *seq_cmd_progress_rules.cpp.o) .text.*)
    *libtalvok_game_battle.a:*(.rodata .rodata.*)
    *libtalvok_game_secondary_motion.a:*(.rodata .rodata.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_PAD_UPDATE, "SeqInit and the rest of the game code run into the pin PAD_UPDATE")

  . = TALVOK_GUEST_PAD_UPDATE;
  .text.pad_update : { KEEP(*(.pinned_text.PAD_UPDATE)) } :image
  ASSERT(. <= TALVOK_GUEST_IMPORT_STUBS, "game code runs into the import stubs")

  /* Read-only data before the import stubs: the pinned tables that lie just past the stubs
     leave too little room for it there. The module's own tables (its information, names and
     ids) stay behind the stubs. */
  .rodata : ALIGN(16) {
    EXCLUDE_FILE(*module_tables*) *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  } :image
  ASSERT(. <= TALVOK_GUEST_FIGHTER_MODEL_CALL, "read-only data runs into the pin FIGHTER_MODEL_CALL")

  . = TALVOK_GUEST_FIGHTER_MODEL_CALL;
  /* The effect system's and the network layer's code follow the fighter-model path call: the
     room behind SeqInit is full. */
  .text.fighter_model_call : {
    KEEP(*(.pinned_text.FIGHTER_MODEL_CALL))
    *libtalvok_game_effects.a:*(.text .text.*)
    *libtalvok_game_network.a:*(.text .text.*)
    *mode3_*.cpp.o(.text .text.*)
    *seq_cmd_progress_rules.cpp.o(.text .text.*)
  } :image
  ASSERT(. <= TALVOK_GUEST_IMPORT_STUBS, "the fighter-model path call and the effect code behind it run into the import stubs")

  . = TALVOK_GUEST_IMPORT_STUBS;
  .sceStub.text : { KEEP(*(.sceStub.text)) } :image

  .rodata.sceModuleInfo : { KEEP(*(.rodata.sceModuleInfo)) } :image
  .rodata.module : { *(.rodata .rodata.*) } :image
  .lib.ent : { __lib_ent_top = .; KEEP(*(.lib.ent)) __lib_ent_bottom = .; } :image
  .lib.stub : { __lib_stub_top = .; KEEP(*(.lib.stub)) __lib_stub_bottom = .; } :image

  .data : ALIGN(16) {
    *(.data .data.*)
  } :image
  _gp = ALIGN(16) + 0x7FF0;
  INCLUDE talvok_guest_pins.ld
  .bss : ALIGN(16) {
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
  } :image
  _end = .;
  ASSERT(_end <= TALVOK_GUEST_RAM_END, "the image does not fit below the end of user RAM")

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*)
    *(.gcc_compiled_long32) *(.note.GNU-stack) *(.eh_frame) *(.fini_array*)
  }
}
