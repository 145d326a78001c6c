# The hardening of the shipped builds: what Debian's default hardening
# gives (stack protector, control-flow protection, fortified C library calls,
# a position-independent executable, read-only relocations bound at start),
# each feature added only where the caller's flags (CXXFLAGS with CPPFLAGS,
# and LDFLAGS, or the build type's own) say nothing of it, and only where the
# compiler and the linker take it. So what a distribution or a user passes
# wins, a feature turned off (-fno-stack-protector, -U_FORTIFY_SOURCE)
# included, and no macro is defined twice.
#
# quorvane_harden(): adds the project's part to the directory's compile and
# link options, and makes the targets position-independent
# (CMAKE_POSITION_INDEPENDENT_CODE in the caller's scope).

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# quorvane_harden_flag(<COMPILE|LINK> <flag>): adds the flag where the tool
# takes it.
function(quorvane_harden_flag kind flag)
  string(MAKE_C_IDENTIFIER "QUORVANE_TAKES_${flag}" taken)
  if(kind STREQUAL COMPILE)
    check_cxx_compiler_flag(${flag} ${taken})
    if(${taken})
      add_compile_options(${flag})
    endif()
  else()
    check_linker_flag(CXX ${flag} ${taken})
    if(${taken})
      add_link_options(${flag})
    endif()
  endif()
endfunction()

function(quorvane_harden)
  # The caller's flags, with a space at each end so that a pattern can
  # anchor a whole flag on either side.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  set(compile " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}} ")
  set(link " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${type}} ")
  string(REGEX REPLACE "[ \t\n]+" " " compile "${compile}")
  string(REGEX REPLACE "[ \t\n]+" " " link "${link}")

  if(NOT compile MATCHES " -f(no-)?stack-protector")
    quorvane_harden_flag(COMPILE -fstack-protector-strong)
  endif()
  # x86 only: other targets refuse it, which the check finds.
  if(NOT compile MATCHES " -f(no-)?cf-protection")
    quorvane_harden_flag(COMPILE -fcf-protection)
  endif()

  # Fortified calls need an optimised build (the C library warns without
  # one), and a compiler that defines the macro itself keeps its own.
  string(REGEX MATCHALL " -O[^ ]*" levels "${compile}")
  list(POP_BACK levels level)
  if(level AND NOT level STREQUAL " -O0" AND NOT compile MATCHES " -[DU] ?_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles([[
#ifdef _FORTIFY_SOURCE
#error the compiler defines _FORTIFY_SOURCE
#endif
int main() { return 0; }]] QUORVANE_COMPILER_LEAVES_FORTIFY)
    unset(CMAKE_REQUIRED_FLAGS)
    if(QUORVANE_COMPILER_LEAVES_FORTIFY)
      add_compile_definitions(_FORTIFY_SOURCE=2)
    endif()
  endif()

  # Compiling and linking position-independent go together: a caller who
  # says anything of either decides both, and the targets' property is left
  # unset, so that CMake adds neither -fPIE nor -no-pie of its own.
  # Otherwise every target is position-independent, each executable a PIE.
  # CMake compiles a library so for a shared library (-fPIC), where a call
  # between the library's own functions may be interposed, so is neither
  # inlined nor direct: without link-time optimisation a read took 16% more
  # instructions so. Every library here is static and ends in an executable,
  # so a library's code is compiled as an executable's is.
  if(NOT compile MATCHES " -f(no-)?(pie|PIE|pic|PIC) " AND
     NOT link MATCHES " -(no-|static-)?pie |-static ")
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
      set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
      set(CMAKE_CXX_COMPILE_OPTIONS_PIC ${CMAKE_CXX_COMPILE_OPTIONS_PIE} PARENT_SCOPE)
    endif()
  endif()

  # -Wl,-z,relro, -Wl,-zrelro or -Wl,-z -Wl,relro, and their opposites.
  if(NOT link MATCHES "([ ,]|-z)(no)?relro[ ,]")
    quorvane_harden_flag(LINK -Wl,-z,relro)
  endif()
  if(NOT link MATCHES "([ ,]|-z)(now|lazy)[ ,]")
    quorvane_harden_flag(LINK -Wl,-z,now)
  endif()
endfunction()
