#pragma once

// What the framework does differently on each system: one source file per
// system implements this header, and the build picks the one.

// Makes writes to standard output and error safe whatever they are connected
// to: a closed stream, a pipe whose reader has gone or a full device loses
// the output while the program carries on. On Linux a closed standard stream
// is reopened on /dev/null, so that no later file, such as the X connection,
// takes its descriptor; on Windows standard output is binary, so a line ends
// in "\n" alone, and a program started from a terminal writes to it.
void protectStandardStreams();

// Prepares, before freeglut starts, what it leaves to the system. On Windows
// that is clearing DISPLAY, an X variable that Wine hands on to the program:
// freeglut would take it for a display device's name and warn that there is
// none. On Linux it is the end on a broken X connection or an X error:
// Xlib's message and status 1, without the clean-up at exit that can crash
// the GL driver.
void prepareToolkit();

// The program's file name without its folder (and without ".exe"), which
// freeglut's messages start with.
char* programName();

// Gives the current GLUT window what ties it to the program on the desktop,
// which freeglut leaves out: on X the class hint WM_CLASS, instance and class
// both `name`, for the launcher and the icon, the window's own icon at 16 to
// 64 pixels (_NET_WM_ICON, the Windows icon's images) and its process
// (_NET_WM_PID); on Windows the program's icon at the title bar's size as
// well as the large one.
void identifyWindow(char* name);

// Ends the program at once with status 0, from anywhere in GLUT's main loop,
// without taking the application down; written output stays written. What
// the system needs let go of before the process ends goes first. On Linux
// GLUT lets go of the window and its GL context (glutExit), as it does when
// the window is closed: a GL driver whose context is still current as the
// process exits may crash in its own teardown (llvmpipe on riscv64). On
// Windows nothing does: the system takes both down with the process.
[[noreturn]] void quitProgram();
