# What users are told about the viewer, written once: the window, the trace,
# the controls, the messages and exit statuses the documents quote. The tests'
# facts (tests/support/facts/viewerfacts.h.in), the manual page, the AppStream
# metainfo and the Windows README are made from these; the README, written by
# hand, is held to them by exact strings. The version is the project's.

set(factTitle "Velmora, Ivo Tarquel, 318466")
set(factSize 400)
set(factTracePrefix "Dragging the line: ")

# Exit statuses: a quit (q, Esc, the close button); no window, or the window
# gone; and, after a signal, 128 + its number as a shell reports it.
set(factStatusQuit 0)
set(factStatusNoWindow 1)
set(factSignalStatuses "TERM" 143 "INT" 130)

# The documents' trace example: a drag one pixel to the right, then one pixel
# up (each step "dx dy" in X's pixels, y down), and the lines it writes.
set(factTraceExampleSteps "1 0" "0 -1")
set(factTraceExampleLines "Dragging the line: 0.00980392/0" "Dragging the line: 0/0.00970874")
# How the documents name that drag, beside its lines.
set(factTraceExampleDrag "one pixel to the right, then one pixel up")

# The controls, an input and what it does, pair after pair.
set(factControls
    "drag left or right, any mouse button"
    "turns the scene about the vertical axis, 20° per 102 pixels"
    "drag up or down" "nothing (the drag is still traced)"
    "r" "stops or restarts the animation (wheels and steering)"
    "space" "starts or stops a continuous spin of the scene, one degree a frame"
    "a" "hides or shows the axis lines"
    "l" "wireframe"
    "f" "filled polygons"
    # (A semicolon in a list item is written "\;".)
    "c" "face culling on (back faces): filled, only the red reflector and the insides of the open tubes go, where they show\; in wireframe, every hidden edge"
    "n" "face culling off"
    "q or Esc" "quits, with exit status ${factStatusQuit}")
# Calls FUNCTION(INPUT EFFECT VARIABLE) for each control in turn, which
# appends what it makes of it to VARIABLE (and sets it in its caller's scope).
function(appendForEachControl variable function)
    set(input "")
    foreach(item IN LISTS factControls)
        if(input STREQUAL "")
            set(input "${item}")
        else()
            cmake_language(CALL ${function} "${input}" "${item}" ${variable})
            set(input "")
        endif()
    endforeach()
    set(${variable} "${${variable}}" PARENT_SCOPE)
endfunction()
# What the documents say beside the controls, a sentence an item.
set(factControlsNote "Keys are case-sensitive: upper-case letters and other keys do nothing."
    "The window's close button quits too, with exit status ${factStatusQuit}.")

# Arguments: the one the documents name; it, and any other, is ignored.
set(factIgnoredArgument "--help")

# The messages, each as the viewer writes it. A display's name stands after
# the display messages, quoted: the documents' examples use these names.
set(factOpenDisplayFailure "freeglut (scooter-viewer): failed to open display")
set(factAbsentDisplayExample ":439")
set(factNoGlxFailure "freeglut (scooter-viewer): OpenGL GLX extension not supported by display")
set(factNoGlxDisplayExample ":1")
set(factIndirectFailure
    "freeglut (scooter-viewer): Unable to create OpenGL 1.0 context (flags 0, profile 0)")
set(factIndirectXErrors "BadValue" "X_GLXCreateNewContext")
# When the X server ends or the connection is broken: Xlib's message, with
# the display after "X connection to ", or at times a line beginning so.
set(factLostServerMessage "X connection to :0 broken (explicit kill or server shutdown).")
set(factLostServerOtherStart "XIO: fatal IO error")
set(factDestroyedWindowError "BadDrawable")

# The recipes the documents give, each as a user types it. With no screen at
# all: a server on a display of its own, and the viewer run there.
set(factRecipeDisplay ":1")
set(factNoScreenServerCommand "Xvfb ${factRecipeDisplay} &")
set(factNoScreenViewerCommand "DISPLAY=${factRecipeDisplay} scooter-viewer")
# A remote display: a server that listens on TCP, DISPLAY naming its host;
# and the setting to leave unset, with the value that fails.
set(factRemoteServerOptions "-listen tcp")
set(factRemoteDisplayExample "host:0")
set(factIndirectVariable "LIBGL_ALWAYS_INDIRECT")
set(factIndirectValue 1)
# A server without GLX, on the display the no-GLX message names.
set(factNoGlxServerOptions "-extension GLX")
set(factNoGlxServerCommand "Xvfb ${factNoGlxDisplayExample} ${factNoGlxServerOptions}")
