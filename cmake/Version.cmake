# The one version of the game is project(... VERSION); this hands it to the code as TobbleVersion.h.
configure_file(${CMAKE_CURRENT_LIST_DIR}/TobbleVersion.h.in ${PROJECT_BINARY_DIR}/generated/TobbleVersion.h @ONLY)
add_library(tobble_version INTERFACE)
target_include_directories(tobble_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
