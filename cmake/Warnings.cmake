# Our own targets build with strict warnings; generated and third-party code does not.
# The fuzz build uses clang, whose extra warnings are reported there but do not stop it.
option(TOBBLE_WERROR "Treat warnings as errors" ON)
function(tobble_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TOBBLE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(EMSCRIPTEN)
        # EM_ASM blocks name their arguments $0, $1...
        target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
    endif()
endfunction()
