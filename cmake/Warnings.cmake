# Our own targets build with strict warnings; generated and third-party code does not.
function(tobble_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    if(EMSCRIPTEN)
        # EM_ASM blocks name their arguments $0, $1...
        target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
    endif()
endfunction()
