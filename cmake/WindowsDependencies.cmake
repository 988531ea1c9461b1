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
