#include "xsession.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <thread>

Picture::Colour Picture::at(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Picture::savePpm(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    return std::fclose(out) == 0 && written;
}

namespace {
// Windows of other processes may go at any moment between two requests about
// them; such errors are expected and must not end the test.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTest extension");
    }
    XSetErrorHandler(ignoreXError);
}

XSession::~XSession() {
    XCloseDisplay(display_);
}

std::string XSession::windowTitle(Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

std::string XSession::windowClass(Window window) {
    XClassHint hint{nullptr, nullptr};
    std::string names;
    if (XGetClassHint(display_, window, &hint)) {
        names = std::string(hint.res_name ? hint.res_name : "") + "/" +
                (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return names;
}

void XSession::blacken(Window window) {
    int x, y, width, height;
    windowGeometry(window, x, y, width, height);
    const GC gc = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc, BlackPixel(display_, DefaultScreen(display_)));
    XFillRectangle(display_, window, gc, 0, 0, static_cast<unsigned int>(width),
                   static_cast<unsigned int>(height));
    XFreeGC(display_, gc);
    XSync(display_, False);
}

void XSession::closeWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

Window XSession::findWindow(const std::string& title, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    do {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes;
                if (windowTitle(children[i]) == title &&
                    XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

void XSession::windowGeometry(Window window, int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes{};
    Window child;
    x = y = 0;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                               &child)) {
        attributes.width = attributes.height = 0; // the window has gone
    }
    width = attributes.width;
    height = attributes.height;
}

void XSession::moveWindow(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
    int atX = 0, atY = 0, width, height;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        windowGeometry(window, atX, atY, width, height);
    } while ((atX != x || atY != y) && std::chrono::steady_clock::now() < end);
}

Picture XSession::grab(Window window) {
    int x, y, width, height;
    windowGeometry(window, x, y, width, height);
    return width == 0 ? Picture{} : grabArea(window, 0, 0, width, height);
}

Picture XSession::grabScreen(int x, int y, int width, int height) {
    return grabArea(DefaultRootWindow(display_), x, y, width, height);
}

Picture XSession::grabArea(Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    Picture picture;
    if (image == nullptr) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.reserve(static_cast<size_t>(width * height * 3));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            picture.rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            picture.rgb.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

void XSession::movePointer(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XSession::pressButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void XSession::releaseButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void XSession::typeKeysym(unsigned long keysym, bool shifted) {
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    if (shifted) {
        XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    if (shifted) {
        XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
}

void XSession::typeCharacter(char character) {
    const unsigned char c = static_cast<unsigned char>(character);
    if (c == 27) {
        typeKeysym(XK_Escape);
    } else if (c == ' ') {
        typeKeysym(XK_space);
    } else if (std::isupper(c)) {
        typeKeysym(static_cast<unsigned long>(std::tolower(c)), true);
    } else {
        typeKeysym(c);
    }
}
