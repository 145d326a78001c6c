# GoogleTest and GoogleMock for the tests: the libraries installed for the
# target when there are any, and otherwise a build of the sources that
# Debian's googletest package installs, as a cross build has no libraries
# for its target. Either way the targets are GTest::gtest, GTest::gtest_main
# and GTest::gmock.
set(QUORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built when no GoogleTest library is found for the target")
find_package(GTest QUIET)
if(NOT GTest_FOUND OR NOT TARGET GTest::gmock)
  if(EXISTS ${QUORVANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    # Built as our libraries are, optimised at link time too.
    set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
    # Their headers are the library's: no warnings of ours for them.
    add_subdirectory(${QUORVANE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL SYSTEM)
  else()
    quorvane_missing("The library GTest" DEBIAN libgtest-dev libgmock-dev googletest TESTS
                     OPTION QUORVANE_TESTS)
  endif()
endif()
