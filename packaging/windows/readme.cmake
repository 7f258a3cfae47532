# The Windows README.txt, made from README.txt.in and what users are told
# (cmake/UserFacts.cmake): the controls as a table, the note beside them and
# the trace line, in plain ASCII with Windows line ends, as every Notepad
# shows them.

# TEXT's words in lines of at most 78 characters; the first follows FIRST,
# the others stand after INDENT spaces.
function(wrapText variable text first indent)
    string(REPEAT " " ${indent} margin)
    set(wrapped "")
    set(line "${first}")
    string(REPLACE ";" "\\;" words "${text}")
    string(REPLACE " " ";" words "${words}")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL first)
            string(APPEND line "${word}")
        elseif(length GREATER 78)
            string(APPEND wrapped "${line}\n")
            set(line "${margin}${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${variable} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# A row of the controls' table: the input, then its effect from
# effectColumn on, wrapped.
function(windowsControl input effect variable)
    string(LENGTH "${input}" length)
    math(EXPR padding "${effectColumn} - 2 - ${length}")
    string(REPEAT " " ${padding} pad)
    string(REPLACE "°" " degrees" effect "${effect}")
    wrapText(row "${effect}" "  ${input}${pad}" ${effectColumn})
    set(${variable} "${${variable}}${row}\n" PARENT_SCOPE)
endfunction()

function(makeWindowsReadme output)
    # The widest input sets where the effects begin.
    list(LENGTH factControls count)
    math(EXPR lastInput "${count} - 2")
    set(inputWidth 0)
    foreach(index RANGE 0 ${lastInput} 2)
        list(GET factControls ${index} input)
        string(LENGTH "${input}" length)
        if(length GREATER inputWidth)
            set(inputWidth ${length})
        endif()
    endforeach()
    math(EXPR effectColumn "${inputWidth} + 5")

    set(windowsControls "")
    appendForEachControl(windowsControls windowsControl)
    string(REGEX REPLACE "\n$" "" windowsControls "${windowsControls}")

    string(REPLACE ";" " " note "${factControlsNote}")
    wrapText(windowsControlsNote "${note}" "" 0)
    list(GET factTraceExampleLines 0 windowsTraceLine)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/README.txt.in ${output} @ONLY
                   NEWLINE_STYLE CRLF)
endfunction()
