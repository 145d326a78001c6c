# Debian i386: 32-bit x86, whose floating point is the x87's.
set(QUORVANE_CROSS_TRIPLET i686-linux-gnu)
set(QUORVANE_CROSS_PROCESSOR i686)
set(QUORVANE_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
