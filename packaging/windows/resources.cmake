# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows settings of one program, called beside the program's target:
#
#   calquino_windows_program(<target> "<description>" [WINDOW] [ICON] [QT_CONF] [LIBRARIES <lib>...])
#
# always the version information (product, version of the newest release, publisher, the
# description in French) and the application manifest; WINDOW: a window program, without a
# console; ICON: the program's icon (Explorer, the Start menu, the task bar); QT_CONF: Qt's paths
# start at the program's own folder; LIBRARIES: the Windows libraries it links.

set(CALQUINO_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CALQUINO_RESOURCES_OUT ${CMAKE_BINARY_DIR}/windows-resources)

# The icon of the program files, made of the icon pictures at the sizes Windows asks for; the
# installer and the MSI package install it too.
set(CALQUINO_ICO ${CALQUINO_RESOURCES_OUT}/calquino.ico)
set(icon_pictures)
foreach(side 16 32 48 64 128 256)
  list(APPEND icon_pictures ${PROJECT_SOURCE_DIR}/window/pictures/icone-${side}.png)
endforeach()
add_custom_command(OUTPUT ${CALQUINO_ICO}
                   COMMAND convert ${icon_pictures} ${CALQUINO_ICO}
                   DEPENDS ${icon_pictures} VERBATIM)
add_custom_target(calquino-ico DEPENDS ${CALQUINO_ICO})
unset(icon_pictures)

function(calquino_windows_program target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW;ICON;QT_CONF" "" "LIBRARIES")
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
  set(out ${CALQUINO_RESOURCES_OUT})
  configure_file(${CALQUINO_RESOURCES_DIR}/calquino.manifest ${out}/calquino.manifest @ONLY)
  set(CALQUINO_MANIFEST ${out}/calquino.manifest)
  set(depends ${out}/calquino.manifest)
  set(CALQUINO_ICON_LINE "")
  if(arg_ICON)
    set(CALQUINO_ICON_LINE "IDI_ICON1 ICON \"${CALQUINO_ICO}\"")
    list(APPEND depends ${CALQUINO_ICO})
    add_dependencies(${target} calquino-ico)
  endif()
  configure_file(${CALQUINO_RESOURCES_DIR}/program.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc)
  set_source_files_properties(${out}/${target}.rc TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${depends}")
  if(arg_WINDOW)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  if(arg_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  endif()
  # A static Qt would look for its French texts in the folder it was built in: its paths start at
  # the program's own folder instead (translations\qtbase_fr.qm beside calquino.exe).
  if(arg_QT_CONF)
    qt_add_resources(${target} "qtconf" PREFIX "/qt/etc" BASE ${CALQUINO_RESOURCES_DIR}
                     FILES ${CALQUINO_RESOURCES_DIR}/qt.conf)
  endif()
endfunction()
