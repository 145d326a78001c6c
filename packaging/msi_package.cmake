# Run by CPack's External generator on the staged files of the Windows
# program: makes the Windows installer, quorvane-<version>-x64.msi, with
# wixl from quorvane.wxs.
#
# The installer is reproducible. Its product code is a name-based UUID of
# the version in the namespace of the upgrade code, which never changes, so
# that every version has a code of its own and the same one in every build.
# wixl writes a random package code and the time of the build into the
# summary; msi_summary (a tool of ours, built for the machine that packs)
# puts the package's time there, that of its files, and a package code
# derived from the package's bytes: the same package has the same code, and
# another has another. The files of the cabinet carry the package's time.
find_program(wixl_program wixl)
if(NOT wixl_program)
  message(FATAL_ERROR "The Windows installer is made with wixl: install it with "
                      "bash scripts/setup --tests (Debian: wixl)")
endif()
if(NOT EXISTS "${CPACK_QUORVANE_MSI_SUMMARY}")
  message(FATAL_ERROR "msi_summary, which dates the installer, is not built: "
                      "${CPACK_QUORVANE_MSI_SUMMARY}")
endif()

set(version ${CPACK_PACKAGE_VERSION})
# The installer compares versions by three fields, of at most 255, 255 and
# 65535.
if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" OR CMAKE_MATCH_1 GREATER 255
   OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
  message(FATAL_ERROR "The version ${version} is not one that Windows Installer orders")
endif()

# The staged files are those quorvane.wxs installs, no more and no fewer.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
list(SORT staged)
file(STRINGS "${CPACK_QUORVANE_WXS}" sources REGEX "<File ")
set(named)
foreach(line ${sources})
  if(line MATCHES "Source=\"([^\"]+)\"")
    list(APPEND named ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT named)
if(NOT staged STREQUAL named)
  message(FATAL_ERROR "The installer names ${named}, but the program installs ${staged}: "
                      "make ${CPACK_QUORVANE_WXS} name what the program installs")
endif()

set(epoch $ENV{SOURCE_DATE_EPOCH})
set(bytes 0)
foreach(name ${staged})
  file(SIZE "${stage}/${name}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
execute_process(COMMAND touch -h -d "@${epoch}" ${staged}
                WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)

# wixl takes files by paths relative to the folder it runs in.
file(COPY_FILE "${CPACK_QUORVANE_ICON}" "${CPACK_TOPLEVEL_DIRECTORY}/quorvane.ico")
file(RELATIVE_PATH icon "${stage}" "${CPACK_TOPLEVEL_DIRECTORY}/quorvane.ico")

set(upgrade_code ${CPACK_QUORVANE_UPGRADE_CODE})
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${version} x64" TYPE SHA1 UPPER)
# The shortcut's tip begins as a sentence does.
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 0 1 first)
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(msi "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_NAME}-${version}-x64.msi")
file(REMOVE "${msi}")
execute_process(
  COMMAND ${wixl_program} --arch x64 --output "${msi}"
          -D "Version=${version}" -D "ProductCode=${product_code}"
          -D "UpgradeCode=${upgrade_code}" -D "Manufacturer=${CPACK_PACKAGE_VENDOR}"
          -D "Summary=${first}${rest}"
          -D "Homepage=${CPACK_PACKAGE_HOMEPAGE_URL}" -D "Icon=${icon}"
          -D "Size=${kilobytes}" "${CPACK_QUORVANE_WXS}"
  WORKING_DIRECTORY "${stage}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed OR NOT EXISTS "${msi}")
  message(FATAL_ERROR "wixl failed:\n${output}")
endif()

# The package code is derived from the package as it is with a provisional
# code of its own, which is the same for every build.
string(UUID provisional NAMESPACE ${upgrade_code} NAME "package ${version} x64" TYPE SHA1 UPPER)
foreach(step provisional final)
  if(step STREQUAL "final")
    file(SHA256 "${msi}" digest)
    string(UUID package_code NAMESPACE ${upgrade_code} NAME "package ${digest}" TYPE SHA1 UPPER)
  else()
    set(package_code ${provisional})
  endif()
  execute_process(COMMAND "${CPACK_QUORVANE_MSI_SUMMARY}" "${msi}" "{${package_code}}" ${epoch}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
