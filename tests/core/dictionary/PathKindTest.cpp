/*
 * Checks the number GetPathKind gives for paths in a temporary folder that holds one file and one
 * subfolder: 1 for a file, 2 for a folder and 0 where nothing is found.
 */
#include "dictionary/PathKind.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

// Wildcards work in the last part of a path only. A pattern that finds just the folder gives 9,
// while the folder's exact name gives 2.
TEST(GetPathKind, AnswersForFilesFoldersWildcardsAndNothing) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "x");
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        std::string path;
        int kind;
    } cases[] = {
        {dir.File("a.txt"), 1},       {dir.File("folder"), 2},     {dir.File("missing.txt"), 0},
        {"", 0},                      {dir.File("*.txt"), 1},      {dir.File("a.t?t"), 1},
        {dir.File("fold*"), 9},       {dir.File("*.doc"), 0},      {"a.txt", 1},
        {dir.File("fol?er/a"), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPathKind(c.path.c_str()), c.kind) << c.path;
}
