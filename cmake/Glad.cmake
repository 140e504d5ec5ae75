# GL core 3.3 loader generated at build time (glad 2; --reproducible works offline).
set(GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
add_custom_command(
    OUTPUT ${GLAD_DIR}/src/gl.c ${GLAD_DIR}/include/glad/gl.h
    COMMAND glad --quiet --reproducible --api gl:core=3.3 --out-path ${GLAD_DIR} c
    COMMENT "Generating the GL loader"
    VERBATIM)
add_library(glad STATIC ${GLAD_DIR}/src/gl.c)
target_include_directories(glad SYSTEM PUBLIC ${GLAD_DIR}/include)
set_target_properties(glad PROPERTIES POSITION_INDEPENDENT_CODE ON)
