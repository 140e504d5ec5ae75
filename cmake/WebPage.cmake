# The browser page: build/web/index.html with its script, wasm and packed data (assets and the font), and on
# demand the playable ad: build/web/playable.html, one file holding the first level and everything it needs.
set(TOBBLE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font packed with the page")
set(WEB_SHELL ${PROJECT_SOURCE_DIR}/web/shell.html)
find_program(TOBBLE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

# The font cut down to the scripts the game writes in (a fifth of the download otherwise).
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
add_custom_command(OUTPUT ${WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND ${TOBBLE_SYSTEM_PYTHON} -m fontTools.subset ${TOBBLE_WEB_FONT} --output-file=${WEB_FONT}
        --unicodes=U+0020-007E,U+00A0-017F,U+0400-045F,U+2010-2027,U+2030-203A,U+20AC,U+2190-21FF,U+2500-25FF,U+2600-26FF
        --layout-features=* --no-hinting
    DEPENDS ${TOBBLE_WEB_FONT}
    COMMENT "Cutting the page's font down")
add_custom_target(web_font DEPENDS ${WEB_FONT})

# Link options of a page whose packed assets come from `assets_dir`.
function(tobble_web_page target assets_dir)
    target_link_options(${target} PRIVATE
        -fexceptions -mtail-call
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
        -sFORCE_FILESYSTEM=1 -lidbfs.js
        -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8]
        -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
        # SDL's browser audio calls these from its inline script (the audio context resumes on the first tap).
        # (read from a file: their names begin with a dollar, which the build tools would expand).
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/LibraryFunctions.txt
        -sMINIFY_HTML=0
        --js-library ${PROJECT_SOURCE_DIR}/cmake/web/PixelRatio.js
        "SHELL:--preload-file ${assets_dir}@/assets"
        "SHELL:--preload-file ${WEB_FONT}@/fonts/DejaVuSans.ttf")
    add_dependencies(${target} web_font)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WEB_FONT}
        ${PROJECT_SOURCE_DIR}/cmake/web/LibraryFunctions.txt ${PROJECT_SOURCE_DIR}/cmake/web/PixelRatio.js)
endfunction()

set_target_properties(tobble-rush PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
tobble_web_page(tobble-rush ${PROJECT_SOURCE_DIR}/assets)
target_link_options(tobble-rush PRIVATE --shell-file ${WEB_SHELL})
# The page is relinked when its shell or any asset changes.
set_property(TARGET tobble-rush APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${WEB_ASSET_FILES})
# A gzip copy beside each file of the page, for web/serve.py or any static host that serves precompressed files.
add_custom_command(TARGET tobble-rush POST_BUILD
    COMMAND gzip -9 -n -k -f index.html index.js index.wasm index.data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Compressing the page")

# The playable ad: the same program on the first level's assets, then inlined into one HTML file.
set(PLAYABLE_DIR ${PROJECT_SOURCE_DIR}/web/playable)
set(PLAYABLE_ASSETS ${CMAKE_BINARY_DIR}/playable-assets)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/playable-assets.stamp
    COMMAND ${TOBBLE_SYSTEM_PYTHON} ${PLAYABLE_DIR}/stage_assets.py ${PROJECT_SOURCE_DIR}/assets ${PLAYABLE_ASSETS}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/playable-assets.stamp
    DEPENDS ${PLAYABLE_DIR}/stage_assets.py ${WEB_ASSET_FILES}
    COMMENT "Staging the first level's assets for the playable ad")
add_custom_target(playable_assets DEPENDS ${CMAKE_BINARY_DIR}/playable-assets.stamp)

add_executable(tobble-rush-playable EXCLUDE_FROM_ALL main.cpp)
target_link_libraries(tobble-rush-playable PRIVATE app_lib tobble_version)
tobble_warnings(tobble-rush-playable)
set_target_properties(tobble-rush-playable PROPERTIES OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/playable)
tobble_web_page(tobble-rush-playable ${PLAYABLE_ASSETS})
add_dependencies(tobble-rush-playable playable_assets)
set_property(TARGET tobble-rush-playable APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/playable-assets.stamp)
add_custom_command(TARGET tobble-rush-playable POST_BUILD
    COMMAND ${TOBBLE_SYSTEM_PYTHON} ${PLAYABLE_DIR}/inline.py --build ${CMAKE_BINARY_DIR}/playable
        --template ${PLAYABLE_DIR}/playable.html --assets ${PROJECT_SOURCE_DIR}/assets
        --icon ${PROJECT_SOURCE_DIR}/packaging/icons/tobble-rush-128.png --out ${CMAKE_BINARY_DIR}/playable.html
    COMMENT "Inlining the playable ad")
