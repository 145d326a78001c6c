// Files opened only when they are regular files, for the layer's kernel
// calls and the text library alike: a FIFO, a device or a socket is refused
// before a byte is read or written, since reading one may never end; on
// POSIX systems the open itself never waits, as opening a FIFO would for its
// other end. One source for each platform; no header of the Win32 layer.
#pragma once

#include <cstdio>

namespace files {

// POSIX systems: opens path with open(2)'s access and creation flags and
// mode, and keeps the descriptor only when it names a regular file. The
// descriptor is opened non-blocking and made blocking again once the file is
// known to be regular (for which the flag means nothing); it is closed on
// exec and never becomes the controlling terminal. -1 when the file cannot
// be opened or is no regular file; what the flags create or truncate is
// only ever a regular file.
int OpenRegular(const char* path, int flags, unsigned mode);

// A regular file opened for reading as a binary stream ("rb"); null when it
// cannot be opened or is no regular file.
std::FILE* OpenRegularToRead(const char* path);

}  // namespace files
