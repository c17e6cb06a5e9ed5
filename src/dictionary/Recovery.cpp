#include "dictionary/Dictionary.h"

#include <charconv>
#include <string>

#include "platform/File.h"

namespace {
// The first line names the format, the second the length of the path that follows; then the
// dictionary's own bytes. The path may hold any byte, a line end included.
constexpr std::string_view kRecoveryMagic = "Pocopoco recovery 1\n";
// A path longer than this is no path of a dictionary.
constexpr std::size_t kMaxRecoveryPath = 4096;
} // namespace

bool Dictionary::WriteRecoveryCopy(const std::string &recoveryPath) const {
    // Only what a save would write: a partly loaded list, or the sample and the manual, which
    // are never saved, are no one's changes to keep.
    if (!IsModified() || !IsShown() || m_loadIncomplete || m_dictPath.empty() ||
        m_dictPath.find("Sample.txt") != std::string::npos ||
        m_dictPath.find("Readme.txt") != std::string::npos)
        return false;
    std::string bytes(kRecoveryMagic);
    bytes += std::to_string(m_dictPath.size());
    bytes += '\n';
    bytes += m_dictPath;
    bytes += SavedContent();
    ReplaceFileAtomically(recoveryPath, bytes);
    return true;
}

std::optional<Dictionary::Recovery> Dictionary::ReadRecoveryCopy(const std::string &recoveryPath) {
    File file(recoveryPath, File::Mode::read, File::Links::refuse);
    std::string head(kRecoveryMagic.size() + 8 + kMaxRecoveryPath, '\0');
    head.resize(file.Read(head.data(), head.size()));
    file.Close();
    if (!head.starts_with(kRecoveryMagic))
        return std::nullopt;
    const std::size_t digits = kRecoveryMagic.size();
    const std::size_t newline = head.find('\n', digits);
    std::size_t length = 0;
    if (newline == std::string::npos ||
        std::from_chars(head.data() + digits, head.data() + newline, length).ptr != head.data() + newline ||
        length == 0 || length > kMaxRecoveryPath || newline + 1 + length > head.size())
        return std::nullopt;
    return Recovery{head.substr(newline + 1, length), newline + 1 + length};
}

void Dictionary::RestoreFrom(const std::string &recoveryPath, const Recovery &recovery) {
    LoadLines(recoveryPath, recovery.linesOffset);
    m_dictPath = recovery.dictionaryPath;
    // A save compares the dictionary with the file as it is now: the recovered changes were
    // made on it.
    m_loadedPath = m_dictPath;
    m_loadedIdentity = IdentityOf(m_dictPath);
    m_history.MarkWholeUnsaved();
}
