# Compresses every file of the UI's production build into a generated source
# file; the glob is re-checked at build time so a new UI build is picked up.
# A cross-build runs the generator of the native build and stores the files
# as they are (no Brotli there).
if(CMAKE_CROSSCOMPILING)
  set(VARNIK_EMBED_ASSETS_TOOL "" CACHE FILEPATH "varnik_embed_assets of a native build")
  if(NOT EXISTS "${VARNIK_EMBED_ASSETS_TOOL}")
    message(FATAL_ERROR "VARNIK_EMBED_ASSETS_TOOL must name the native build's varnik_embed_assets")
  endif()
  set(_embed_command "${VARNIK_EMBED_ASSETS_TOOL}" --stored)
  set(_embed_depends "${VARNIK_EMBED_ASSETS_TOOL}")
else()
  add_executable(varnik_embed_assets ${CMAKE_CURRENT_LIST_DIR}/../tools/embed_assets.cpp)
  target_link_libraries(varnik_embed_assets PRIVATE PkgConfig::BROTLI)
  set(_embed_command varnik_embed_assets)
  set(_embed_depends varnik_embed_assets)
endif()

if(NOT EXISTS "${VARNIK_UI_DIST}/index.html")
  message(WARNING "No UI build at ${VARNIK_UI_DIST}; run `npx vite build` before building the host")
endif()
file(GLOB_RECURSE VARNIK_UI_FILES CONFIGURE_DEPENDS "${VARNIK_UI_DIST}/*")
set(VARNIK_EMBEDDED_ASSETS_CPP "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp")
add_custom_command(
  OUTPUT ${VARNIK_EMBEDDED_ASSETS_CPP}
  COMMAND ${_embed_command} "${VARNIK_UI_DIST}" "${VARNIK_EMBEDDED_ASSETS_CPP}"
  DEPENDS ${_embed_depends} ${VARNIK_UI_FILES}
  COMMENT "Compressing the UI build into the host"
  VERBATIM)
# A target in this folder owns the generated file (custom command outputs are
# only visible to targets of the same folder).
add_library(varnik_embedded_ui STATIC ${VARNIK_EMBEDDED_ASSETS_CPP})
