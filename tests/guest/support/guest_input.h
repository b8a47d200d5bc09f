/* A test program's input: the same bytes in both builds. The PSP build reads them from the
   guest area the host's runner fills (GUEST_INPUT_ADDRESS: a byte count, then the bytes);
   the Linux build from standard input, which the runner fills under qemu-mipsel. */
#ifndef GUEST_INPUT_H
#define GUEST_INPUT_H

#define GUEST_INPUT_ADDRESS 0x09800000u
#define GUEST_INPUT_BYTES 0x400000u

#ifdef __cplusplus
extern "C" {
#endif

/* Reads exactly `size` more bytes of the input; 0 (nothing read) when it ends first. */
int guest_input_read(void* buffer, unsigned size);

#ifdef __cplusplus
}
#endif

#endif
