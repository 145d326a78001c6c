# Run by CPack once it has made the Windows zip, before it copies it out:
# makes the zip again so that its bytes depend on nothing but the files.
# CPack takes the members in the order the file system lists them, each
# file's time from the staging folder, and the builder's user and group
# ids. Here every file gets the package's time (package_time.cmake), the
# members are sorted by name, zip keeps no user, group or Unix
# times (-X), and the zip's local times are written in UTC, whatever the
# builder's time zone.
# CPack runs it after every generator; the installer is made by a script of
# its own.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
find_program(zip_program zip)
if(NOT zip_program)
  message(FATAL_ERROR "The Windows zip is made with zip: install it with scripts/setup --tests")
endif()
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
file(GLOB_RECURSE members RELATIVE "${top}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT members)
execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${members}
                WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)
foreach(zip ${CPACK_PACKAGE_FILES})
  file(REMOVE "${zip}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip_program} -q -X -D "${zip}" ${members}
                  WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
