# Our own targets build with strict warnings; generated and third-party code does not.
# The fuzz build uses clang, whose extra warnings are reported there but do not stop it.
option(TOBBLE_WERROR "Treat warnings as errors" ON)
function(tobble_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TOBBLE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # g++ 12's flow analysis at -O2 reports overflows inside libstdc++'s own string and vector code that
        # cannot happen (known false positives of that release); these three report nothing else on our code.
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
    endif()
    if(EMSCRIPTEN)
        # EM_ASM blocks name their arguments $0, $1...
        target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
    endif()
endfunction()
