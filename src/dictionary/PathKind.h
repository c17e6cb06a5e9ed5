#pragma once

// The path test applied before a file is opened: 0 nothing matches, 1 the first matching entry
// is a file (not a directory), 2 it is a directory, 9 it is a directory and the path holds a
// wildcard. "*" and "?" in the last component match as a find-first query would.
int GetPathKind(const char *path);
