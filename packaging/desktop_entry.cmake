# Run by cmake --install: writes the desktop entry with the absolute path of
# the program in the prefix being installed into, so that the entry starts
# that program whether or not the prefix's bin is on PATH.
#
# Expects: template (the configured quorvane.desktop.in), entry (the file
# to write it to in the build folder), bindir and datadir (relative to the
# prefix). Installs from one build may run side by side (a package made
# while the build is installed into a prefix): each writes its entry in a
# folder of its own beside that file, so that none reads another's half
# written.
set(program "${CMAKE_INSTALL_PREFIX}/${bindir}/quorvane")
string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31
       127 controls)
if(program MATCHES "[${controls}]")
  message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a control "
                      "character: ${program}")
endif()
# The command is one quoted argument, in which ", `, $ and \ are escaped
# with a backslash and % is doubled; the key file's own escaping then
# doubles every backslash again. (GLib looks for the program before it
# undoes the doubling, so its desktops cannot start a program from a prefix
# whose path holds a %.)
string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quoted "${program}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(QUORVANE_EXEC "\"${quoted}\"")
file(READ "${template}" text)
string(CONFIGURE "${text}" text @ONLY)
get_filename_component(folder "${entry}" DIRECTORY)
get_filename_component(name "${entry}" NAME)
string(RANDOM LENGTH 16 own)
set(own "${folder}/entry-${own}")
file(WRITE "${own}/${name}" "${text}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${datadir}/applications" TYPE FILE
     FILES "${own}/${name}")
file(REMOVE_RECURSE "${own}")
