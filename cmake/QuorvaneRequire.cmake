# What the build takes from the system. A missing piece stops the configure
# step with the Debian package that brings it and the set-up command that
# installs it; only an explicit option turns a part of the build off, and
# the message names that option where there is one.
#
# quorvane_require_package(<name> DEBIAN <packages...> [TESTS] [OPTION <options...>]
#                          [ARGS <find_package arguments...>])
#   find_package(<name>), in the caller's scope.
# quorvane_require_program(<name> DEBIAN <packages...> [TESTS] [OPTION <options...>])
#   A program that the build or its tests run, found on the PATH.
#
# TESTS: what only the tests need, which `bash scripts/setup --tests` installs;
# without it the piece comes with `bash scripts/setup`. OPTION: the options
# that, all turned off, leave out what needs the piece.

# Stops the configure step; takes the arguments of the two below.
function(quorvane_missing what)
  cmake_parse_arguments(arg "TESTS" "" "OPTION;DEBIAN;ARGS" ${ARGN})
  set(setup "bash scripts/setup")
  if(arg_TESTS)
    string(APPEND setup " --tests")
  endif()
  list(JOIN arg_DEBIAN " " packages)
  set(text "${what} is missing. `${setup}` installs it (Debian: ${packages})")
  if(arg_OPTION)
    list(TRANSFORM arg_OPTION REPLACE "(.+)" "-D\\1=OFF")
    list(JOIN arg_OPTION " " options)
    string(APPEND text "; or configure with ${options} to build without what needs it")
  endif()
  message(FATAL_ERROR "${text}.")
endfunction()

# A macro, so that the variables the package sets reach the caller.
macro(quorvane_require_package quorvane_package)
  cmake_parse_arguments(quorvane_package_arg "TESTS" "" "OPTION;DEBIAN;ARGS" ${ARGN})
  find_package(${quorvane_package} ${quorvane_package_arg_ARGS} QUIET)
  if(NOT ${quorvane_package}_FOUND)
    quorvane_missing("The library ${quorvane_package}" ${ARGN})
  endif()
endmacro()

function(quorvane_require_program name)
  string(MAKE_C_IDENTIFIER "${name}" id)
  find_program(QUORVANE_PROGRAM_${id} ${name})
  if(NOT QUORVANE_PROGRAM_${id})
    quorvane_missing("The program ${name}" ${ARGN})
  endif()
endfunction()
