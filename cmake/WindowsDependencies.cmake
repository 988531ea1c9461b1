# What the Windows cross-build takes from Debian: the header-only JSON library
# and GoogleTest's sources. Both are seen through folders of the build's own,
# so the Linux system headers stay out of the Windows include path.
find_package(Threads REQUIRED)

set(_third_party "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${_third_party}")
if(NOT EXISTS "${_third_party}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${_third_party}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_third_party}")

if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

# WebView2's SDK header, restored by scripts/windows-build.sh with the .NET
# SDK (cmake/webview2). Its loader is not used (host/platform/windows/
# webview_runtime.cpp says why).
set(VARNIK_WEBVIEW2_INCLUDE_DIR "" CACHE PATH "The restored WebView2 SDK's include folder")
if(NOT EXISTS "${VARNIK_WEBVIEW2_INCLUDE_DIR}/WebView2.h")
  message(FATAL_ERROR "VARNIK_WEBVIEW2_INCLUDE_DIR must name the WebView2 SDK's include folder")
endif()
# The header asks for EventToken.h, which mingw-w64 spells eventtoken.h.
set(_webview2_shim "${CMAKE_BINARY_DIR}/third_party/webview2-shim")
file(MAKE_DIRECTORY "${_webview2_shim}")
file(WRITE "${_webview2_shim}/EventToken.h" "#include <eventtoken.h>\n")
add_library(varnik_webview2_sdk INTERFACE)
target_include_directories(varnik_webview2_sdk SYSTEM INTERFACE "${_webview2_shim}"
  "${VARNIK_WEBVIEW2_INCLUDE_DIR}")
