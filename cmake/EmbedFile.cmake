# Embeds a text file (a form file) into a target as a C++ array, regenerated whenever the file
# changes, so that the file can stay beside its source as text:
#
#     include(${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake)
#     vantrel_embed_text(TARGET vantrel_monitor FILE Unit1.dfm SYMBOL Unit1Form)
#
# defines `extern const char Unit1Form[]`: the file's bytes followed by a terminating zero.
# Run as a script (cmake -P) this file does the generating itself.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${EMBED_INPUT}" hex HEX)
    string(LENGTH "${hex}" length)
    # Two hex digits a byte; sixteen bytes a line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "char(0x\\1)," bytes "${hex}")
    string(REGEX REPLACE "((char\\(0x..\\),){16})" "\\1\n    " bytes "${bytes}")
    file(WRITE "${EMBED_OUTPUT}"
        "// Generated from ${EMBED_INPUT}; do not edit.\n"
        "extern const char ${EMBED_SYMBOL}[];\n"
        "const char ${EMBED_SYMBOL}[] = {\n    ${bytes}0x00};\n")
    return()
endif()

function(vantrel_embed_text)
    cmake_parse_arguments(E "" "TARGET;FILE;SYMBOL" "" ${ARGN})
    if(NOT E_TARGET OR NOT E_FILE OR NOT E_SYMBOL)
        message(FATAL_ERROR "vantrel_embed_text needs TARGET, FILE and SYMBOL")
    endif()
    get_filename_component(input ${E_FILE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${E_SYMBOL}.cpp)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DEMBED_INPUT=${input} -DEMBED_OUTPUT=${output}
                -DEMBED_SYMBOL=${E_SYMBOL} -P ${script}
        DEPENDS ${input} ${script}
        COMMENT "Embedding ${E_FILE} as ${E_SYMBOL}"
        VERBATIM)
    target_sources(${E_TARGET} PRIVATE ${output})
endfunction()
