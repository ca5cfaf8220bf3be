#include "plugin/CAtomicInstance.h"

#include "platform/HfcSystem.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CAtomicInstance::CAtomicInstance() : CAtomicInstance(LockFilePath()) {}

CAtomicInstance::CAtomicInstance(std::string path) : m_path(std::move(path)) { Take(); }

CAtomicInstance::~CAtomicInstance()
{
    if (!m_valid)
        return;
    // Unlinked while still locked: an instance that opened the old file meanwhile finds it gone
    // when it checks after its own lock (Take) and starts over on a new file.
    unlink(m_path.c_str());
    close(m_fd);
}

std::string CAtomicInstance::LockFilePath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string dir(runtime);
        if (dir.back() != '/')
            dir += '/';
        return dir + "j7-editor.lock";
    }
    char temp[4096];
    if (!HfcGetTempDirectory(temp, sizeof temp))
        return {};
    return std::string(temp) + "j7-editor-" + std::to_string(getuid()) + ".lock";
}

void CAtomicInstance::Take()
{
    if (m_path.empty())
        return;
    // A holder may remove the file between our open and our lock; the lock then sits on a file
    // nobody else can find, so check that the path still names the locked file, and retry.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return;
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) == 0 && lstat(m_path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            m_fd = fd;
            m_valid = true;
            return;
        }
        close(fd);
    }
}
