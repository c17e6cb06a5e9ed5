/*
 * Classifies a path by what is on disk. A path without wildcards goes straight to stat; otherwise
 * its last component becomes a pattern run over the entries of its folder, and the match lowest in
 * byte order is classified instead. Failures to open or stat count as nothing found.
 */
#include "platform/PathKind.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/File.h"

namespace {
// "*" and "?" only, as a find-first query matches them; every other byte stands for itself.
// Greedy with one step back to the last "*", so many stars cost no more than one.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = none;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != none) {
            // Lets the last star swallow one more byte and retries after it: for "a*bc" on "abbc",
            // "c" fails against the second "b", so matching resumes there and succeeds.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

PathKind KindOf(const std::string &path, bool wildcard) {
    struct stat st {};
    // stat follows symbolic links, so a link counts as its target and a dangling one as none.
    if (::stat(path.c_str(), &st) != 0)
        return PathKind::none;
    if (!S_ISDIR(st.st_mode))
        return PathKind::file;
    return wildcard ? PathKind::wildcardDirectory : PathKind::directory;
}
} // namespace

PathKind GetPathKind(std::string_view path) {
    if (path.empty())
        return PathKind::none;
    const std::string name(path);
    const bool wildcard = path.find_first_of("*?") != std::string_view::npos;
    if (!wildcard)
        return KindOf(name, false);

    const auto slash = name.rfind('/');
    // "/a*" must keep "/" as its folder, since cutting at the slash would leave an empty name; a
    // bare "a*" searches the current folder.
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
    const std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
    if (pattern.find_first_of("*?") == std::string::npos)
        return PathKind::none; // wildcards in a folder name match nothing
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return PathKind::none;
    std::vector<std::string> matches;
    while (const dirent *entry = ::readdir(dir)) {
        if (WildcardMatch(pattern, entry->d_name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return PathKind::none;
    // readdir promises no order, so the smallest name is taken to make the result repeatable.
    const std::string first = *std::min_element(matches.begin(), matches.end());
    return KindOf(folder == "/" ? "/" + first : folder + "/" + first, true);
}
