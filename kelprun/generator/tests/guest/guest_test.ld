/* Code from 0x08804000 with functions placed in three 16 KiB units and one across the
   first unit boundary; the import stubs, module information and data follow. */
ENTRY(_start)
SECTIONS {
  . = 0x08804000;
  .text : {
    KEEP(*(.text.start))
    *(.text.unit0)
    . = 0x3FC0;
    *(.text.straddle)
    *(.text.unit1)
    . = ALIGN(0x4000);
    *(.text.unit2)
    *(.text .text.*)
  }
  .sceStub.text : { *(.sceStub.text) }
  .rodata.sceModuleInfo : { KEEP(*(.rodata.sceModuleInfo)) }
  .rodata : { *(.rodata .rodata.*) }
  .lib.stub : { __lib_stub_top = .; KEEP(*(.lib.stub)) __lib_stub_bottom = .; }
  .data : { *(.data .data.* .sdata .sdata.*) }
  .bss : { *(.bss .bss.* .sbss .sbss.* COMMON) }
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*) }
}
