# Makes the release tarball, quorvane-<version>.tar.gz, of the committed
# tree (HEAD): what git archive gives with the files' modes, line ends and
# top folder fixed, whatever the git configuration of the one who makes it,
# and gzip without a name or a time, so that the same commit gives the same
# bytes. The tarball carries the commit's time (commit_time.cmake), which
# dates the packages built from it.
#
#   cmake -DSOURCE_DIR=<checkout> -DNAME=quorvane-<version> -DOUTPUT_DIR=<dir>
#         -P source_tarball.cmake
foreach(variable SOURCE_DIR NAME OUTPUT_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "source_tarball.cmake needs -D${variable}=...")
  endif()
endforeach()
find_program(GIT git)
find_program(GZIP gzip)
if(NOT GIT OR NOT GZIP)
  message(FATAL_ERROR "A release tarball is made with git and gzip (Debian: git gzip).")
endif()
if(NOT EXISTS "${SOURCE_DIR}/.git")
  message(FATAL_ERROR "A release tarball is made from a git checkout; ${SOURCE_DIR} is none.")
endif()
set(git ${GIT} -C "${SOURCE_DIR}" -c "safe.directory=${SOURCE_DIR}")

execute_process(COMMAND ${git} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
if(changes)
  message(WARNING "The tarball holds the last commit; the uncommitted changes are not in it:\n"
                  "${changes}")
endif()

set(tar "${OUTPUT_DIR}/${NAME}.tar")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(REMOVE "${tar}" "${tar}.gz")
execute_process(
  COMMAND ${git} -c tar.umask=022 -c core.autocrlf=false -c core.eol=lf
          -c core.attributesFile=/dev/null
          archive --format=tar "--prefix=${NAME}/" "--output=${tar}" HEAD
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -9 -n -f "${tar}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Release tarball: ${tar}.gz")
