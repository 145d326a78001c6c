# Debian s390x: 64-bit IBM Z, big-endian.
set(QUORVANE_CROSS_TRIPLET s390x-linux-gnu)
set(QUORVANE_CROSS_PROCESSOR s390x)
set(QUORVANE_CROSS_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
