# The manual page, scooter-viewer.1, made from scooter-viewer.1.in and what
# users are told (cmake/UserFacts.cmake): its version, title, controls, trace
# example, messages and exit statuses.

# TEXT as roff prints it: a backslash and a degree sign escaped, and a line
# that would begin with a control character made plain. QUOTED (a message the
# viewer writes, a key) has its apostrophes escaped too, which roff may print
# as typographic quotes; an OPTION its hyphens, which roff may print as
# hyphens rather than minus signs.
function(roff variable text)
    cmake_parse_arguments(ARG "QUOTED;OPTION" "" "" ${ARGN})
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "°" "\\(de" text "${text}")
    if(ARG_QUOTED)
        string(REPLACE "'" "\\(aq" text "${text}")
    endif()
    if(ARG_OPTION)
        string(REPLACE "-" "\\-" text "${text}")
    endif()
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

roff(manTitle "${factTitle}")
roff(manIgnoredArgument "${factIgnoredArgument}" OPTION)
roff(manOpenDisplayFailure "${factOpenDisplayFailure}" QUOTED)
roff(manAbsentDisplayExample "${factAbsentDisplayExample}" QUOTED)
roff(manLostServerMessage "${factLostServerMessage}" QUOTED)
roff(manLostServerOtherStart "${factLostServerOtherStart}" QUOTED)

# Sentences one a line, as roff sources are written.
set(manControlsNote "")
foreach(sentence IN LISTS factControlsNote)
    roff(line "${sentence}")
    string(APPEND manControlsNote "${line}\n")
endforeach()

# One .TP item a control. A key typed as one character is in bold, as in
# ".B r", and so is the first key of "q or Esc".
function(manControl input effect variable)
    if(input MATCHES "^.$")
        roff(tag "${input}" QUOTED)
        set(tag ".B ${tag}")
    elseif(input MATCHES "^(.)( or .*)$")
        roff(key "${CMAKE_MATCH_1}" QUOTED)
        roff(rest "${CMAKE_MATCH_2}")
        set(tag ".BR ${key} \"${rest}\"")
    else()
        roff(tag "${input}")
    endif()
    roff(effect "${effect}")
    set(${variable} "${${variable}}.TP\n${tag}\n${effect}\n" PARENT_SCOPE)
endfunction()
set(manControls "")
appendForEachControl(manControls manControl)

# "One pixel to the right, then one pixel up, reads:", then its lines.
string(SUBSTRING "${factTraceExampleDrag}" 0 1 first)
string(TOUPPER "${first}" first)
string(SUBSTRING "${factTraceExampleDrag}" 1 -1 rest)
roff(manTraceExampleDrag "${first}${rest}")
set(manTraceExample "")
foreach(line IN LISTS factTraceExampleLines)
    roff(line "${line}" QUOTED)
    string(APPEND manTraceExample "${line}\n")
endforeach()

# "143 after .BR SIGTERM , and 130 after .BR SIGINT .", as many as there are.
list(LENGTH factSignalStatuses count)
math(EXPR lastSignal "${count} - 2")
set(manSignalStatuses "")
foreach(index RANGE 0 ${lastSignal} 2)
    math(EXPR next "${index} + 1")
    list(GET factSignalStatuses ${index} signal)
    list(GET factSignalStatuses ${next} status)
    set(and "")
    set(end ",")
    if(index EQUAL lastSignal)
        set(end ".")
        if(index GREATER 0)
            set(and "and ")
        endif()
    endif()
    string(APPEND manSignalStatuses "${and}${status} after\n.BR SIG${signal} ${end}\n")
endforeach()

# Each list stands on lines of its own in scooter-viewer.1.in.
foreach(block manControlsNote manControls manTraceExample manSignalStatuses)
    string(REGEX REPLACE "\n$" "" ${block} "${${block}}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/scooter-viewer.1.in scooter-viewer.1 @ONLY)
