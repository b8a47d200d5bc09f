/* The system calls of the disc program (disc_io_imports.csv), as the game would declare them. */
#ifndef DISC_IO_IMPORTS_H
#define DISC_IO_IMPORTS_H

int sceIoOpen(const char* path, int flags, int mode);
int sceIoRead(int fd, void* buffer, unsigned size);
long long sceIoLseek(int fd, long long offset, int whence);
int sceIoClose(int fd);
int sceIoGetstat(const char* path, void* stat);
int sceIoReadAsync(int fd, void* buffer, unsigned size);
int sceIoWaitAsync(int fd, long long* result);
int sceIoPollAsync(int fd, long long* result);
int sceUmdActivate(int mode, const char* drive);
int sceUmdGetDriveStat(void);
int sceUmdWaitDriveStat(int state);
int sceUmdWaitDriveStatCB(int state, unsigned timeout);
unsigned sceKernelGetSystemTimeLow(void);

#endif
