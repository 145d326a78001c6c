# Debian riscv64: 64-bit RISC-V, little-endian.
set(QUORVANE_CROSS_TRIPLET riscv64-linux-gnu)
set(QUORVANE_CROSS_PROCESSOR riscv64)
set(QUORVANE_CROSS_QEMU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
