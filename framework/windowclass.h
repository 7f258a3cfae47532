#pragma once

// Gives the current GLUT window the X class hint WM_CLASS, instance and class
// both `name`, which freeglut leaves unset; desktops use it to tie the window
// to its launcher and icon.
void setWindowClass(char* name);
