/* The test programs' layout (tests/guest/support/guest_test.ld) with the script machine's set-up
   routine SeqInit and the pacing mode word at their addresses in the guest address map, where
   the 60 Hz mode knows them. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)
INCLUDE talvok_guest_addresses.ld

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  . = TALVOK_GUEST_LOAD_BASE;
  .text : {
    KEEP(*(.text.start))
    *(.text.unit0)
    /* Code that crosses the boundary of units 0 and 1: its first 64 bytes end unit 0. */
    . = MAX(., ALIGN(0x4000) - 0x40);
    *(.text.straddle)
    . = ALIGN(0x4000);
    *(.text.unit1)
    . = ALIGN(0x4000);
    *(.text.unit2)
    . = ALIGN(0x4000);
    *(.text.unit3)
    /* Every pinned routine but SeqInit, whose section goes to its pin below. */
    *(.text .text.* .pinned_text.[!S]* .pinned_text.S[!E]* .pinned_text.SEQ_[!I]*)
    /* Inside an output section the location counter is an offset from its start; code that
       ran past the routine's address stops the link (the counter cannot move back). */
    . = TALVOK_GUEST_SEQ_INIT - TALVOK_GUEST_LOAD_BASE;
    KEEP(*(.pinned_text.SEQ_INIT))
    /* The import stubs start a unit of their own: a unit that holds one is dispatched
       function by function from the run loop, where no hook sees the call. */
    . = ALIGN(0x4000);
  } :image
  .sceStub.text : { KEEP(*(.sceStub.text)) } :image

  .rodata.sceModuleInfo : { KEEP(*(.rodata.sceModuleInfo)) } :image
  .rodata : {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  } :image
  .lib.ent : { __lib_ent_top = .; KEEP(*(.lib.ent)) __lib_ent_bottom = .; } :image
  .lib.stub : { __lib_stub_top = .; KEEP(*(.lib.stub)) __lib_stub_bottom = .; } :image

  .data : ALIGN(16) {
    *(.data .data.*)
  } :image
  _gp = ALIGN(16) + 0x7FF0;
  /* The pacing mode word at its fixed address, where the 60 Hz frame step sets it; the other
     pinned records lie in the bss. */
  .bss.pin.PACING_MODE TALVOK_GUEST_PACING_MODE : { KEEP(*(.bss.pin.PACING_MODE)) } :image
  .bss : ALIGN(16) {
    *(.bss .bss.[!p]* .bss.p[!i]* .bss.pi[!n]* .bss.pin[!.]* .bss.pin.[!P]* .bss.pin.P[!A]* COMMON)
    . = ALIGN(16);
  } :image
  _end = .;

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*)
    *(.gcc_compiled_long32) *(.note.GNU-stack) *(.eh_frame) *(.fini_array*)
  }
}
