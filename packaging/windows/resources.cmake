# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The version information (product, version of the newest release, publisher, a description in
# French) and the application manifest of a Windows program:
#
#   calquino_windows_resources(<target> "<description>")

set(CALQUINO_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(calquino_windows_resources target description)
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
              ${PROJECT_VERSION_TWEAK})
  set(parts)
  foreach(n IN LISTS numbers)
    if(n STREQUAL "")
      set(n 0)
    endif()
    list(APPEND parts ${n})
  endforeach()
  list(JOIN parts "," CALQUINO_VERSION_COMMAS)
  list(JOIN parts "." CALQUINO_VERSION_DOTS)
  set(CALQUINO_PROGRAM ${target})
  set(CALQUINO_DESCRIPTION "${description}")
  set(out ${CMAKE_BINARY_DIR}/windows-resources)
  configure_file(${CALQUINO_RESOURCES_DIR}/calquino.manifest ${out}/calquino.manifest @ONLY)
  set(CALQUINO_MANIFEST ${out}/calquino.manifest)
  configure_file(${CALQUINO_RESOURCES_DIR}/program.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc)
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS ${out}/calquino.manifest)
endfunction()
