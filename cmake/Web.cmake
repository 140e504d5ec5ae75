# The browser build: Emscripten with the libraries that scripts/setup-web built from Debian's sources.
# It defines the same target names as the desktop's find_package calls, so the engine and the game build
# unchanged on top of it.
set(TOBBLE_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (the last line scripts/setup-web prints)")
if(NOT TOBBLE_WEB_DEPS OR NOT EXISTS "${TOBBLE_WEB_DEPS}/.complete")
    message(FATAL_ERROR "TOBBLE_WEB_DEPS must name the folder scripts/setup-web prints; run scripts/web")
endif()
set(WEB_INCLUDE ${TOBBLE_WEB_DEPS}/include)
set(WEB_LIB ${TOBBLE_WEB_DEPS}/lib)

# An imported interface target on the copied headers.
function(tobble_web_interface name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${WEB_INCLUDE})
    set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${WEB_INCLUDE})
endfunction()

tobble_web_interface(Threads::Threads)
tobble_web_interface(OpenGL::OpenGL)
tobble_web_interface(OpenGL::EGL)
tobble_web_interface(Fontconfig::Fontconfig)
tobble_web_interface(glm::glm)
tobble_web_interface(nlohmann_json::nlohmann_json)
# fmt's compiled part is built once (a library of its own); spdlog stays header-only over it.
add_library(web_fmt STATIC ${PROJECT_SOURCE_DIR}/cmake/web/FmtImplementation.cc)
target_include_directories(web_fmt SYSTEM PUBLIC ${WEB_INCLUDE})
add_library(fmt::fmt ALIAS web_fmt)
tobble_web_interface(spdlog::spdlog)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_COMPILE_DEFINITIONS SPDLOG_HEADER_ONLY)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_LINK_LIBRARIES web_fmt)
# The sysroot carries SDL 1 headers: SDL 2's folder comes first and its library is named outright.
tobble_web_interface(SDL2::SDL2)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${WEB_INCLUDE}/SDL2 ${WEB_INCLUDE})
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${WEB_INCLUDE}/SDL2 ${WEB_INCLUDE})
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_LINK_LIBRARIES ${WEB_LIB}/libSDL2.a)
tobble_web_interface(SQLite::SQLite3)
set_property(TARGET SQLite::SQLite3 PROPERTY INTERFACE_LINK_LIBRARIES ${WEB_LIB}/libsqlite3.a)
tobble_web_interface(PkgConfig::BULLET)
set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_LINK_LIBRARIES
    ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)
set(BULLET_INCLUDE_DIRS ${WEB_INCLUDE}/bullet)

# Debian's stb library holds the implementations on the desktop; here they are compiled once.
add_library(web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(web_stb SYSTEM PUBLIC ${WEB_INCLUDE}/stb)
add_library(PkgConfig::STB ALIAS web_stb)

# WebGL 2 is GLES 3.0: the engine includes the GLES headers instead of a generated loader.
add_library(glad INTERFACE)
