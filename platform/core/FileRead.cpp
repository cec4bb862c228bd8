/*
 * Reads a whole regular file into a string under a byte limit, reporting a failure as an empty
 * result with its reason. Type and size are checked on the opened descriptor, so the file checked
 * is the one read. The size only sets the first buffer; reading goes on to end of file.
 */
#include "platform/core/FileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace FileRead {
namespace {
// 2097152 prints as "2 MiB" and 1500 as "1500 bytes".
std::string Size(size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}
}  // namespace

std::optional<std::string> Regular(const std::string& path, size_t limit, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Non-blocking, so opening a pipe does not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "no such file" : std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    auto tooLarge = [&] { return fail("larger than " + Size(limit) + ", the most a file of its kind may hold"); };
    if (static_cast<unsigned long long>(st.st_size) > limit) return tooLarge();
    std::string out(static_cast<size_t>(st.st_size), '\0');
    size_t have = 0;
    // The file may grow while it is read: at most one byte past the limit is asked for.
    for (;;) {
        if (have == out.size()) {
            if (out.size() > limit) return tooLarge();
            // A 10000-byte file fills its buffer, which grows to 20000; the next read returns 0
            // and the final resize trims it to 10000. An empty buffer starts at 4096.
            out.resize(std::min(limit + 1, std::max<size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > limit) return tooLarge();
    out.resize(have);
    return out;
}

// lstat does not follow links, so a broken link counts as present; failures other than ENOENT also
// return false.
bool Missing(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}
}  // namespace FileRead
