# Our own targets build with strict warnings; generated and third-party code does not.
function(tobble_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
