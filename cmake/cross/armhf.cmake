# Debian armhf: 32-bit ARM with hardware floating point, little-endian.
set(QUORVANE_CROSS_TRIPLET arm-linux-gnueabihf)
set(QUORVANE_CROSS_PROCESSOR armv7l)
set(QUORVANE_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
