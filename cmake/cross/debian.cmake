# Cross-compiling for Linux on another architecture with Debian's cross
# compilers (g++-<triplet>), whatever the build runs (the font table
# generator, the tests' discovery and the tests) run under qemu-user with
# the target's libraries. The files beside this one, named by Debian's
# architecture names, set the three variables below and include it:
#
#   QUORVANE_CROSS_TRIPLET    the GNU triplet: aarch64-linux-gnu
#   QUORVANE_CROSS_PROCESSOR  CMAKE_SYSTEM_PROCESSOR: aarch64
#   QUORVANE_CROSS_QEMU       the emulator, qemu-<it>: aarch64
#
# Libraries, headers and CMake packages come from the target's root
# (/usr/<triplet>) and from what Debian installs for the target beside this
# machine's own (multiarch: /usr/lib/<triplet>), never from this machine's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVANE_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${QUORVANE_CROSS_TRIPLET}-g++)
# GoogleTest's sources name C as well.
set(CMAKE_C_COMPILER ${QUORVANE_CROSS_TRIPLET}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUORVANE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# -L: where qemu finds the target's dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${QUORVANE_CROSS_QEMU};-L;/usr/${QUORVANE_CROSS_TRIPLET})
# QUORVANE_CROSS_ENVIRONMENT: NAME=VALUE entries that the emulator sets for
# the target's programs. The cross root has the target's C library without
# its character set converters and its locales, which the font table
# generator and the tests need (code page 932, a German locale), and a
# locale is compiled for one byte order: scripts/cross-test makes both for
# the target and names them here (GCONV_PATH, LOCPATH).
foreach(entry IN LISTS QUORVANE_CROSS_ENVIRONMENT)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E ${entry})
endforeach()
