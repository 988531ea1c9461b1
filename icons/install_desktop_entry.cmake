# Run by `cmake --install`: writes the desktop entry with the program's path
# under the prefix given at install time. Expects VARNIK_DESKTOP_TEMPLATE,
# VARNIK_DESKTOP_SCRATCH and VARNIK_APP_ID from the install rules.
set(_program "${CMAKE_INSTALL_PREFIX}/bin/varnik-desktop")
# The entry quotes the path; characters that would need escaping there are refused.
if(_program MATCHES "[\"`$\\\\%\n]")
  message(FATAL_ERROR "The install prefix must not contain \", `, $, \\, % or a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
set(VARNIK_EXEC "\"${_program}\"")
configure_file("${VARNIK_DESKTOP_TEMPLATE}" "${VARNIK_DESKTOP_SCRATCH}/${VARNIK_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
  FILES "${VARNIK_DESKTOP_SCRATCH}/${VARNIK_APP_ID}.desktop")
