#pragma once

#include <string_view>

// What the path test finds before a file is opened. "*" and "?" in the last component match as
// a find-first query would; the first matching entry decides.
enum class PathKind {
    none = 0,              // nothing matches
    file = 1,              // the first matching entry is a file (not a directory)
    directory = 2,         // it is a directory
    wildcardDirectory = 9, // it is a directory and the path holds a wildcard
};

PathKind GetPathKind(std::string_view path);

// True when the path names a file (the test most callers make before opening one).
inline bool IsFile(std::string_view path) { return GetPathKind(path) == PathKind::file; }
