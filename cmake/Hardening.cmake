# The distribution's hardening: fortified library calls, stack protector and stack clash
# protection, control-flow protection, PIE, and every symbol bound at start, then read-only.
#
# Where dpkg-buildflags exists its hardening flags are taken (every feature: hardening=+all); the
# same set written below stands in for the features it does not know (the dpkg of Debian 12 has
# no stack clash or branch protection) and for other systems.
# The sanitizer and fuzz presets leave it off: their instrumentation brings its own checks.

option(POCOPOCO_HARDENING "Compile and link with the distribution's hardening flags" ON)
if(NOT POCOPOCO_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Tokens of one dpkg-buildflags variable with every hardening feature on that are missing with
# every one off: exactly the hardening flags, without dpkg's optimisation and debug flags.
function(_pocopoco_dpkg_hardening variable out)
  foreach(setting on off)
    if(setting STREQUAL on)
      set(options hardening=+all)
    else()
      set(options hardening=-all)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                            ${POCOPOCO_DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
    endif()
    separate_arguments(flags_${setting} UNIX_COMMAND "${flags}")
  endforeach()
  if(flags_off)
    list(REMOVE_ITEM flags_on ${flags_off})
  endif()
  set(${out} ${flags_on} PARENT_SCOPE)
endfunction()

set(_compile)
set(_link)
find_program(POCOPOCO_DPKG_BUILDFLAGS dpkg-buildflags)
if(POCOPOCO_DPKG_BUILDFLAGS)
  _pocopoco_dpkg_hardening(CPPFLAGS _cpp)
  _pocopoco_dpkg_hardening(CXXFLAGS _cxx)
  _pocopoco_dpkg_hardening(LDFLAGS _link)
  set(_compile ${_cpp} ${_cxx})
endif()

# feature | what shows that the flags above have it | flags that give it (a -f flag only where
# the compiler knows it)
set(_features
    "fortify|^-D_FORTIFY_SOURCE|-D_FORTIFY_SOURCE=2"
    "format|^-Werror=format-security|-Wformat -Werror=format-security"
    "stack protector|^-fstack-protector|-fstack-protector-strong"
    "stack clash|^-fstack-clash-protection|-fstack-clash-protection"
    "branch protection|^-fcf-protection|^-mbranch-protection|-fcf-protection")
foreach(feature IN LISTS _features)
  string(REPLACE "|" ";" feature "${feature}")
  list(POP_FRONT feature name)
  list(POP_BACK feature flags)
  set(found FALSE)
  foreach(pattern IN LISTS feature)
    foreach(flag IN LISTS _compile)
      if(flag MATCHES "${pattern}")
        set(found TRUE)
      endif()
    endforeach()
  endforeach()
  if(found)
    continue()
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-f")
      string(MAKE_C_IDENTIFIER "POCOPOCO_HAS${flag}" check)
      check_cxx_compiler_flag(${flag} ${check})
      if(NOT ${check})
        continue()
      endif()
    endif()
    list(APPEND _compile ${flag})
  endforeach()
endforeach()

foreach(flag -Wl,-z,relro -Wl,-z,now)
  if(NOT flag IN_LIST _link)
    string(MAKE_C_IDENTIFIER "POCOPOCO_LINKS${flag}" check)
    check_linker_flag(CXX ${flag} ${check})
    if(${check})
      list(APPEND _link ${flag})
    endif()
  endif()
endforeach()

# Debian's compilers make position-independent executables by themselves; others are asked to.
check_cxx_source_compiles("#ifndef __PIE__
#error not PIE
#endif
int main() {}" POCOPOCO_PIE_BY_DEFAULT)
if(NOT POCOPOCO_PIE_BY_DEFAULT)
  list(APPEND _compile -fPIE)
  list(APPEND _link -fPIE -pie)
endif()

# _FORTIFY_SOURCE does nothing without optimisation, and glibc warns about it there.
foreach(flag IN LISTS _compile)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(${_link})
list(JOIN _compile " " _shown_compile)
list(JOIN _link " " _shown_link)
message(STATUS "Hardening: ${_shown_compile} | linking: ${_shown_link}")
