#include "platform.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

namespace {

bool hasStandardHandle(DWORD stream) {
    HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The icon that the program's resources name GLUT_ICON, the name freeglut
// gives its windows' class icon by, at the size of the metrics given.
HANDLE programIcon(int widthMetric, int heightMetric) {
    return LoadImageA(GetModuleHandleA(nullptr), "GLUT_ICON", IMAGE_ICON,
                      GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0);
}

} // namespace

void protectStandardStreams() {
    // A windowed program gets standard streams only where its starter hands
    // it some (a pipe, a file). Started from a terminal, it has none, and
    // writes to the terminal's console instead.
    bool outputMissing = !hasStandardHandle(STD_OUTPUT_HANDLE);
    bool errorMissing = !hasStandardHandle(STD_ERROR_HANDLE);
    if ((outputMissing || errorMissing) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (outputMissing) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (errorMissing) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    // A failed write (no stream, a closed pipe, a full disk) only fails:
    // Windows raises no signal for it.
    _setmode(_fileno(stdout), _O_BINARY);
}

void prepareToolkit() {
    _putenv("DISPLAY=");
}

char* programName() {
    static char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* name = path;
    for (char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            name = c + 1;
        }
    }
    char* extension = std::strrchr(name, '.');
    if (extension != nullptr && _stricmp(extension, ".exe") == 0) {
        *extension = '\0';
    }
    return name;
}

void identifyWindow(char*) {
    // Windows ties a window to its program by the executable itself. freeglut
    // sets the class icon at the large size only, which Windows would shrink
    // for the title bar and the taskbar; each size is set here from the
    // icon's own images.
    HWND window = WindowFromDC(wglGetCurrentDC());
    if (HANDLE icon = programIcon(SM_CXICON, SM_CYICON)) {
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    if (HANDLE icon = programIcon(SM_CXSMICON, SM_CYSMICON)) {
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void quitProgram() {
    // The window is not destroyed first, as glutExit would: that hides it,
    // and Wine then waits for the window manager to have shown it, two
    // seconds when there is none, before the process can end.
    std::exit(0);
}
