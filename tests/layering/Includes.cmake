# What both layering checks share: a file's includes of the platform, and the verdict.

# The project's headers the file includes, as written ("platform/win/Windows.h"): those of the
# platform and of the test code (testing/, tests/).
function(project_includes_of file out)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(platform|testing|tests)/")
    set(headers "")
    foreach(line ${lines})
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        list(APPEND headers "${header}")
    endforeach()
    set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Fails when nothing was checked (a wrong SOURCE_DIR) or something offends; else says how many.
function(layering_verdict checked what offending failure success)
    if(checked EQUAL 0)
        message(FATAL_ERROR "no ${what} found under ${SOURCE_DIR}")
    endif()
    if(offending)
        message(FATAL_ERROR "${failure}:\n${offending}")
    endif()
    message(STATUS "${checked} ${success}")
endfunction()
