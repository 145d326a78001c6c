# Debian arm64: 64-bit ARM, little-endian.
set(QUORVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(QUORVANE_CROSS_PROCESSOR aarch64)
set(QUORVANE_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
