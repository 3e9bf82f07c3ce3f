/*
 * Opens the file first and checks type and size through the descriptor, so what was checked is
 * what gets read even if the path is replaced meanwhile. `out` is written only on success, `why`
 * only on failure.
 */
#include "platform/os/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cb {

bool readSettingsFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) ok = false, why = "it is not a regular file";
    else if (static_cast<std::size_t>(st.st_size) > maxBytes)
        ok = false, why = "it is larger than " + std::to_string(maxBytes) + " bytes";
    std::string text;
    // The overshoot is at most one buffer: with a limit of 65536 bytes, `text` never exceeds
    // 69632.
    while (ok) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false, why = std::strerror(errno);
        // Zero is the end of the file and leaves `ok` true.
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // It may grow while it is read.
        if (text.size() > maxBytes) ok = false, why = "it is larger than " + std::to_string(maxBytes) + " bytes";
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}

}  // namespace cb
