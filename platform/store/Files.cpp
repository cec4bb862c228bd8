/*
 * Resolves the two writable folders and wraps the file operations used on them. Each folder path
 * starts as a per-user default and stays in a function-local static until a setter replaces it.
 * Failures are reported through return values and an optional error text, and reads are handed to
 * FileRead.
 */
#include "platform/store/Files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Application.hpp"
#include "platform/core/FileRead.hpp"

namespace fs = std::filesystem;

namespace {
// The default is worked out once, on first access, so later changes to the environment don't move
// the folder.
std::string& PersistentDir() {
    static std::string d = Folders::DefaultPersistentData();
    return d;
}
std::string& AppDir() {
    static std::string d = Folders::DefaultApplicationData();
    return d;
}
std::string Home() {
    // An empty HOME counts as unset; the paths then become relative to the working directory.
    const char* h = std::getenv("HOME");
    return h && *h ? h : ".";
}
}  // namespace

void Folders::SetPersistentData(std::string dir) { PersistentDir() = std::move(dir); }
void Folders::SetApplicationData(std::string dir) { AppDir() = std::move(dir); }
const std::string& Folders::persistentDataPath() { return PersistentDir(); }
const std::string& Folders::applicationDataPath() { return AppDir(); }

std::string Folders::DefaultPersistentData() {
    const char* x = std::getenv("XDG_DATA_HOME");
    std::string base = x && *x ? x : Home() + "/.local/share";
    return base + "/" + Application::folderName();
}

std::string Folders::DefaultApplicationData() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::string base = x && *x ? x : Home() + "/.config";
    return base + "/" + Application::folderName();
}

bool Folders::Ensure(const std::string& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        if (error) *error = dir + ": cannot be created: " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

namespace Files {

std::optional<std::string> Read(const std::string& path, size_t limit, std::string* error) {
    return FileRead::Regular(path, limit, error);
}

bool Missing(const std::string& path) { return FileRead::Missing(path); }

// A folder is neither existing here nor Missing, so the two are not opposites.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    // Beside the target means on the same file system, which rename needs to replace the file in
    // one step.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = tmp + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    // A write may take fewer bytes than asked: if 6 of 10 go out, p moves on by 6 and 4 are left.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            if (error) *error = tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The descriptor is closed whether or not the sync succeeded.
    const bool synced = ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno.
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        if (error) *error = tmp + ": " + std::strerror(synced ? errno : syncError);
        ::unlink(tmp.c_str());
        return false;
    }
    // Renamed only after the sync, so the final name never points at contents not yet flushed.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        if (error) *error = from + " -> " + to + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Also false when nothing was there to remove.
bool Remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

// An absolute name replaces dir: "/a" and "/b" give "/b".
std::string Join(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace Files
