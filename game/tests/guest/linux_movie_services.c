/* Stand-ins for the calls that the battle flow's movie command links in through the movie
   player and the frame (MPEG, display, sub-interrupt, thread and GE calls), in the Linux
   builds of the test programs, which never play a movie: each refuses. Weak, so that a
   program's own stand-ins take their place. Defined without parameters, they take whatever
   the caller passes. */

#define REFUSE(name) \
  __attribute__((weak)) int name() { return -1; }

REFUSE(sceAudioGetChannelRestLength)
REFUSE(sceDisplayGetCurrentHcount)
REFUSE(sceDisplayGetFramePerSec)
REFUSE(sceGeUnsetCallback)
REFUSE(sceKernelChangeCurrentThreadAttr)
REFUSE(sceKernelChangeThreadPriority)
REFUSE(sceKernelCheckCallback)
REFUSE(sceKernelDisableSubIntr)
REFUSE(sceKernelEnableSubIntr)
REFUSE(sceKernelPowerTick)
REFUSE(sceKernelRegisterSubIntrHandler)
REFUSE(sceKernelReleaseSubIntrHandler)
REFUSE(sceMpegAtracDecode)
REFUSE(sceMpegAvcDecodeMode)
REFUSE(sceMpegCreate)
REFUSE(sceMpegDelete)
REFUSE(sceMpegFinish)
REFUSE(sceMpegFreeAvcEsBuf)
REFUSE(sceMpegGetAtracAu)
REFUSE(sceMpegGetAvcAu)
REFUSE(sceMpegInit)
REFUSE(sceMpegInitAu)
REFUSE(sceMpegMallocAvcEsBuf)
REFUSE(sceMpegQueryAtracEsSize)
REFUSE(sceMpegQueryMemSize)
REFUSE(sceMpegQueryStreamOffset)
REFUSE(sceMpegQueryStreamSize)
REFUSE(sceMpegRegistStream)
REFUSE(sceMpegRingbufferAvailableSize)
REFUSE(sceMpegRingbufferConstruct)
REFUSE(sceMpegRingbufferDestruct)
REFUSE(sceMpegRingbufferPut)
REFUSE(sceMpegRingbufferQueryMemSize)
REFUSE(sceMpegUnRegistStream)
REFUSE(sceMpeg_211A057C)
REFUSE(sceMpeg_31BD0272)
REFUSE(sceMpeg_4571CC64)
REFUSE(sceMpeg_67179B1B)
REFUSE(sceMpeg_F0EB1125)
REFUSE(sceMpeg_F2930C9C)
