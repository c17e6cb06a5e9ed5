/*
 * Checks how a path is sorted into file, folder, wildcard match or nothing, against a real
 * temporary folder holding one file and one subfolder. A pattern is answered by what it matches:
 * one that finds a file counts as a file, one that finds a folder has a kind of its own.
 */
#include "platform/PathKind.h"

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

TEST(GetPathKind, AnswersForFilesFoldersWildcardsAndNothing) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "x");
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        std::string path;
        PathKind kind;
    } cases[] = {
        {dir.File("a.txt"), PathKind::file},
        {dir.File("folder"), PathKind::directory},
        {dir.File("missing.txt"), PathKind::none},
        {"", PathKind::none},
        {dir.File("*.txt"), PathKind::file},
        {dir.File("a.t?t"), PathKind::file},
        {dir.File("fold*"), PathKind::wildcardDirectory},
        {dir.File("*.doc"), PathKind::none},
        {"a.txt", PathKind::file},
        {dir.File("fol?er/a"), PathKind::none},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetPathKind(c.path), c.kind) << c.path;
        // IsFile has to agree with the kind in each case, so it is also true for a pattern such as
        // "*.txt" that matches a file.
        EXPECT_EQ(IsFile(c.path), c.kind == PathKind::file) << c.path;
    }
}

TEST(GetPathKind, KindsKeepTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(PathKind::none), 0);
    EXPECT_EQ(static_cast<int>(PathKind::file), 1);
    EXPECT_EQ(static_cast<int>(PathKind::directory), 2);
    EXPECT_EQ(static_cast<int>(PathKind::wildcardDirectory), 9);
}

TEST(GetPathKind, ReadsOnlyTheCharactersOfTheView) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "x");
    const std::string longer = dir.File("a.txt") + "/more";
    // Drops the five characters of "/more". The view has no terminating zero at its end, so code
    // reading on to the zero would see a path below a plain file and answer none.
    const std::string_view path = std::string_view(longer).substr(0, longer.size() - 5);
    EXPECT_EQ(GetPathKind(path), PathKind::file);
    EXPECT_EQ(GetPathKind(std::string_view(longer)), PathKind::none);
    // The same for patterns, which may take another route: read to the zero, "a.t?tx" would match
    // nothing.
    const std::string wildcard = dir.File("a.t?t") + "x";
    EXPECT_EQ(GetPathKind(std::string_view(wildcard).substr(0, wildcard.size() - 1)), PathKind::file);
}
