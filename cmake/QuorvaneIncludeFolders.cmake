# Every include names the header's folder from the checkout's root
# ("canvas/canvas.h", "tests/support/sketch.h"), and a target sees a folder
# only through what it links: the target that owns a folder publishes it,
# and no include path holds the checkout's root. A source whose target does
# not link the library of a header it includes does not compile.
#
# Each folder has an include folder of its own in the build tree,
# include/<folder>/, which holds nothing but a link named after the folder,
# to the folder in the checkout; the compiler finds "canvas/canvas.h" there.
#
# quorvane_include_folder(<target> <PUBLIC|PRIVATE|INTERFACE> [<folder>])
#   Puts <folder> (relative to the checkout's root; the calling
#   CMakeLists.txt's own folder unless told) on the target's include path,
#   with the scope given.
function(quorvane_include_folder target scope)
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  else()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  string(MAKE_C_IDENTIFIER ${folder} name)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
  # Where the build writes paths relative to the checkout
  # (QUORVANE_RELATIVE_PATHS, set by the top-level CMakeLists.txt), a header
  # is written as the checkout has it, "./canvas/canvas.h", not by its link
  # in the build tree: the map comes after the build folder's, and the last
  # that matches wins.
  if(QUORVANE_RELATIVE_PATHS)
    target_compile_options(${target} ${scope} -ffile-prefix-map=${root}=.)
    target_link_options(${target} ${scope} -ffile-prefix-map=${root}=.)
  endif()
endfunction()
