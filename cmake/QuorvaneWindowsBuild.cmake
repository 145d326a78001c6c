# The Windows build inside this one: the whole project configured again with
# the MinGW-w64 toolchain, in windows/ of this build folder, so that one
# build and one ctest run hold both sides of the Windows tests (tests/windows)
# and the Windows packages' (tests/install). It is rebuilt with every build
# of this one; an unchanged tree costs a no-op. Its program takes the icon
# this build draws (packaging/), and its installer the msi_summary this
# build makes (tools/).
#
# Sets QUORVANE_WINDOWS_BUILD, the folder of that build, for the tests.

foreach(program x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres)
  quorvane_require_program(${program} DEBIAN g++-mingw-w64-x86-64 TESTS
                           OPTION QUORVANE_WINDOWS_TESTS)
endforeach()

include(ExternalProject)
set(QUORVANE_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/windows)
ExternalProject_Add(windows_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QUORVANE_WINDOWS_BUILD}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
             -DCMAKE_BUILD_TYPE=Release
             -DQUORVANE_ICON_FILE=${PROJECT_BINARY_DIR}/packaging/quorvane.ico
             -DQUORVANE_MSI_SUMMARY=${PROJECT_BINARY_DIR}/tools/msi_summary
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
add_dependencies(windows_build icon msi_summary)
