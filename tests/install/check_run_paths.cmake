cmake_minimum_required(VERSION 3.25)

# The programs and the library as built, before any install: the loader reads an empty entry in
# a run path as the current directory, so none may have one (nor name the current directory).
foreach(binary IN LISTS BINARIES)
    execute_process(COMMAND readelf -d "${binary}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf could not read ${binary}")
    endif()
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" path "${entry}")
        string(REPLACE ":" ";" directories "${path}")
        # A list keeps empty elements only when told; count them from the separators instead.
        string(REGEX MATCH "(^:|::|:$)" empty "${path}")
        if(path STREQUAL "" OR empty OR "." IN_LIST directories OR "./" IN_LIST directories)
            message(FATAL_ERROR "${binary} searches the current directory for libraries: ${entry}")
        endif()
    endforeach()
endforeach()
