# Fails with the offending lines when a file of the platform includes a header of a layer or tier
# above its own, when win or vcl includes a header of display other than the backend interface,
# or when any includes test code. The units, lowest first; a file belongs to the longest folder
# that holds it, and may include its own unit's headers and those of the units before it.
include(${CMAKE_CURRENT_LIST_DIR}/Includes.cmake)
set(units
    raster
    host
    display
    display/x11
    win/kernel
    win/gdi
    win/user
    win
    vcl/classes
    vcl/graphics
    vcl/streaming
    vcl/controls
    vcl/forms)
# The Windows-shaped API's declarations: every tier of win implements a part of them.
set(ground "platform/win/Windows.h")
# win and vcl name no concrete backend: of display they know only the interface. The program's
# entry (app/) chooses the backend, the test library (testing/) the headless one.
set(display_allowed "platform/display/Backend.h")

function(unit_of path out)
    set(best "")
    set(rank -1)
    set(i 0)
    foreach(unit ${units})
        string(LENGTH "${unit}" length)
        string(LENGTH "${best}" best_length)
        if(path MATCHES "^platform/${unit}/" AND length GREATER best_length)
            set(best ${unit})
            set(rank ${i})
        endif()
        math(EXPR i "${i} + 1")
    endforeach()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(offending "")
set(checked 0)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.h"
     "${SOURCE_DIR}/platform/*.cpp")
foreach(source ${sources})
    unit_of("${source}" own)
    if(own LESS 0)
        string(APPEND offending "  ${source}: in no unit of the list\n")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    project_includes_of("${SOURCE_DIR}/${source}" headers)
    foreach(header ${headers})
        if(NOT header MATCHES "^platform/")
            string(APPEND offending "  ${source}: ${header} (test code)\n")
            continue()
        endif()
        if(source MATCHES "^platform/(win|vcl)/" AND header MATCHES "^platform/display/"
           AND NOT header STREQUAL display_allowed)
            string(APPEND offending "  ${source}: ${header} (a concrete backend)\n")
            continue()
        endif()
        if(header STREQUAL ground AND source MATCHES "^platform/(win|vcl)/")
            continue()
        endif()
        unit_of("${header}" theirs)
        if(theirs GREATER own)
            string(APPEND offending "  ${source}: ${header}\n")
        endif()
    endforeach()
endforeach()
layering_verdict(${checked} "platform sources" "${offending}"
                 "the platform includes upward, a concrete backend or test code"
                 "platform files include only their own tier and those below")
