# Fails with the offending lines when a source file of the program includes a part of the
# platform beyond the component library, the Windows-shaped API and the few plain services and
# values that CONTRIBUTING.md lists, or anything of the test code (testing/, tests/).
include(${CMAKE_CURRENT_LIST_DIR}/Includes.cmake)
set(allowed "^platform/(vcl|win)/"
    "^platform/host/(FileServices|CpuProbe)\\.h$"
    "^platform/raster/(Utf8|Surface|LittleEndian|PrerenderedFaces)\\.h$")
list(JOIN allowed "|" allowed)
# The program's entry is the composition root: it chooses the backend, the machine and the fonts.
set(root_allowed "^platform/display/x11/X11Backend\\.h$" "^platform/host/Machine\\.h$"
    "^platform/raster/Font\\.h$")
list(JOIN root_allowed "|" root_allowed)
set(offending "")
set(checked 0)
foreach(folder app monitor sysinfo components info)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source ${sources})
        math(EXPR checked "${checked} + 1")
        project_includes_of("${source}" headers)
        foreach(header ${headers})
            if(NOT header MATCHES "${allowed}"
               AND NOT (folder STREQUAL "app" AND header MATCHES "${root_allowed}"))
                file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
                string(APPEND offending "  ${name}: ${header}\n")
            endif()
        endforeach()
    endforeach()
endforeach()
layering_verdict(${checked} "program sources" "${offending}" "the program reaches below its layers"
                 "program files keep to their layers")
