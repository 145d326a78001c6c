# Debian ppc64el: 64-bit POWER, little-endian.
set(QUORVANE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(QUORVANE_CROSS_PROCESSOR ppc64le)
set(QUORVANE_CROSS_QEMU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
