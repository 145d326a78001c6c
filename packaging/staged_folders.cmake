# Run by CPack on the staged files of the Debian package before it packs
# them. The install gives every file its permissions, but the folders it
# makes on the way carry the builder's umask; in the package each is
# rwxr-xr-x, whoever makes it.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders)
foreach(path ${staged})
  if(IS_DIRECTORY "${path}")
    list(APPEND folders "${path}")
  endif()
endforeach()
if(folders)
  file(CHMOD ${folders} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
