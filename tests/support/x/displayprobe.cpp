#include "displayprobe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

// A connected socket to the address (abstract when it starts with a zero
// byte), or -1 with errno set.
int connectTo(const std::string& address) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, address.data(), address.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Reads exactly `size` bytes, waiting up to 2 s for each part.
bool readFully(int fd, unsigned char* data, size_t size) {
    for (size_t got = 0; got < size;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 2000) <= 0) {
            return false;
        }
        const ssize_t part = read(fd, data + got, size - got);
        if (part <= 0) {
            return false;
        }
        got += static_cast<size_t>(part);
    }
    return true;
}

// Sends the protocol's connection setup, with no authorisation, and says
// what the server answers.
std::string answerOfServer(int fd) {
    // Little-endian, protocol 11.0, no authorisation name or data.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup)) {
        return "the connection closed before the server was asked anything";
    }
    unsigned char head[8];
    if (!readFully(fd, head, sizeof head)) {
        return "the server did not answer a connection's setup within 2 s";
    }
    const size_t reasonLength = head[1];
    const size_t extra = static_cast<size_t>(head[6] | head[7] << 8) * 4;
    std::string reason(extra, '\0');
    readFully(fd, reinterpret_cast<unsigned char*>(reason.data()), extra);
    switch (head[0]) {
    case 0: // Failed: the reason follows the header
        return "the server refuses connections: " + reason.substr(0, reasonLength);
    case 1:
        return "its server accepts a connection now, so the failure has passed";
    default: // Authenticate: the reason is all of the extra data
        return "the server asks for authorisation: " + reason.substr(0, reason.find('\0'));
    }
}

} // namespace

std::string whatIsAtDisplay(const std::string& name) {
    if (name.empty()) {
        return "DISPLAY is not set";
    }
    const size_t colon = name.rfind(':');
    const std::string host = name.substr(0, colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || (!host.empty() && host != "unix")) {
        return "it is on another machine, and only this machine's displays are looked into";
    }
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    const std::string path = "/tmp/.X11-unix/X" + number;
    // As Xlib does on Linux: the abstract socket first, then the file.
    int fd = connectTo(std::string(1, '\0') + path);
    if (fd < 0) {
        fd = connectTo(path);
    }
    if (fd < 0) {
        struct stat file = {};
        if (stat(path.c_str(), &file) != 0) {
            return "no server: no socket " + path + " (nor an abstract one)";
        }
        return path + " is there, but connecting to it gives \"" + std::strerror(errno) +
               "\" (its server may have ended)";
    }
    const std::string answer = answerOfServer(fd);
    close(fd);
    return answer;
}

} // namespace testsupport
