/* PSP side: start, module information, one import table with its stubs. */
#include "guest_test.h"

/* Runs test_main and exits through an import, leaving the results in memory. The rest is data
   describing the module: module_info holds the bounds of the import table, whose single entry ties
   a list of NIDs to the stub code. */
unsigned result[RESULT_WORDS];

__attribute__((section(".text.start"))) void _start(void) {
  test_main();
  test_exit(0);
  for (;;) {
  }
}

struct module_info {
  unsigned short attributes;
  unsigned char version[2];
  char name[28];
  const void* gp;
  const void* export_start;
  const void* export_end;
  const void* import_start;
  const void* import_end;
};

struct import_entry {
  const char* name;
  unsigned short version;
  unsigned short flags;
  unsigned char length_words;
  unsigned char variable_count;
  unsigned short stub_count;
  const unsigned* nids;
  const void* stubs;
};

extern const char __lib_stub_top[], __lib_stub_bottom[], guest_test_stubs[];

__attribute__((section(".rodata.sceModuleInfo"))) const struct module_info module_info = {
    0, {1, 1}, "GeneratorTest", 0, 0, 0, __lib_stub_top, __lib_stub_bottom};

static const char host_module[] = "GeneratorTestHost";
/* The order must follow the stubs below: test_exit is first, test_sum6 second. */
static const unsigned host_nids[] = {0x00000001, 0x00000002};

/* The length 5 counts words: with 32-bit pointers the entry takes 20 bytes. The stub count 2 has
   to match both host_nids and the stubs. */
__attribute__((section(".lib.stub"), used)) const struct import_entry host_imports = {
    host_module, 0x0011, 0x4001, 5, 0, 2, host_nids, guest_test_stubs};

/* Stub i answers NID i + 1; the host serves them, so their code never runs. */
__asm__(
    ".section .sceStub.text,\"ax\",@progbits\n"
    ".set push\n.set noreorder\n"
    ".globl guest_test_stubs\n"
    "guest_test_stubs:\n"
    ".globl test_exit\n"
    "test_exit: jr $ra\n nop\n"
    ".globl test_sum6\n"
    "test_sum6: jr $ra\n nop\n"
    ".set pop\n.previous\n");
