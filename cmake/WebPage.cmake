# The browser page: build/web/index.html with its script, wasm and packed data (assets and the font).
set(TOBBLE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font packed with the page")
set(WEB_SHELL ${PROJECT_SOURCE_DIR}/web/shell.html)
set_target_properties(tobble-rush PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(tobble-rush PRIVATE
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
    --shell-file ${WEB_SHELL}
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TOBBLE_WEB_FONT}@/fonts/DejaVuSans.ttf")
# The page is relinked when its shell or any asset changes.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET tobble-rush APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${WEB_ASSET_FILES}
    ${PROJECT_SOURCE_DIR}/cmake/web/LibraryFunctions.txt ${PROJECT_SOURCE_DIR}/cmake/web/PixelRatio.js)
# A gzip copy beside each file of the page, for web/serve.py or any static host that serves precompressed files.
add_custom_command(TARGET tobble-rush POST_BUILD
    COMMAND gzip -9 -n -k -f index.html index.js index.wasm index.data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Compressing the page")
