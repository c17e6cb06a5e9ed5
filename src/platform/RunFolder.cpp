#include "platform/RunFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "platform/File.h"

namespace {
// The first of the usual places for a user's temporary files that is a folder.
std::string ParentFolder() {
    for (const char *variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char *value = std::getenv(variable);
        struct stat st {};
        if (value && *value == '/' && ::stat(value, &st) == 0 && S_ISDIR(st.st_mode))
            return value;
    }
    return "/tmp";
}
} // namespace

RunFolder::~RunFolder() { Remove(); }

const std::string &RunFolder::Make() {
    if (!m_path.empty())
        return m_path;
    const std::string parent = ParentFolder();
    std::string pattern = JoinPath(parent, "pocopoco-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else chose.
    if (!::mkdtemp(name.data()))
        throw FileError(FileError::CauseFromErrno(errno), parent, errno);
    m_path = name.data();
    return m_path;
}

void RunFolder::Remove() {
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}
