/*
 * Exercises the file helpers on real temporary folders: atomic writes, whole-file and background
 * reads, recursive listings, free space, and the search for the application and storage folders.
 * Each test builds the tree it needs in its own TempDir, so no test depends on another's files.
 * Some also change process-wide state, such as the file size limit, a signal handler or
 * environment variables. The asynchronous tests get their callbacks by running a Loop until a
 * condition holds.
 */
#include "platform/fs/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <csignal>

#include "platform/fs/AsyncRead.h"
#include "platform/loop/Loop.h"
#include "support/TempDir.h"

namespace fs = platform::fs;

TEST(Files, WriteThenReadWholeFileCreatingFolders) {
    test::TempDir dir;
    auto path = dir / "a/b/c.txt";
    // The explicit length keeps the zero byte: 4 + 1 + 6 = 11. Built from the bare literal, the
    // string would end after "line" and the test would no longer cover binary content.
    ASSERT_TRUE(fs::writeFileAtomic(path, std::string("line\0binary", 11)));
    auto read = fs::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), std::string("line\0binary", 11));
    EXPECT_EQ(fs::fileSize(path).value(), 11u);
    // No temporary file is left behind.
    auto listing = fs::listRecursive(dir.path());
    ASSERT_TRUE(listing);
    // By default only files are listed, so the folders a and a/b made by the write do not count.
    ASSERT_EQ(listing.value().size(), 1u);
    EXPECT_EQ(listing.value()[0].path, "a/b/c.txt");
}

TEST(Files, FailedAtomicWriteLeavesTheOldFileIntact) {
    test::TempDir dir;
    auto path = dir / "data/table.data";
    ASSERT_TRUE(fs::writeFileAtomic(path, "old content"));
    // A file size limit makes the write itself fail half-way (root is bound by it too).
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. Four bytes are too few for the 28 of the new text.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = fs::writeFileAtomic(path, "new content that never lands");
    // Limit and handler are restored before the checks, so that nothing the checks or later tests
    // write is cut off.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result);
    EXPECT_NE(result.error().code, 0);
    EXPECT_NE(result.error().message.find("table.data"), std::string::npos);
    EXPECT_EQ(fs::readFile(path).value(), "old content");
    EXPECT_EQ(fs::listRecursive(dir.path()).value().size(), 1u);  // no temporary file left
}

TEST(Files, AtomicWriteOverAFolderFailsAndKeepsIt) {
    // Runs as root too: rename() cannot replace a non-empty folder with a file.
    test::TempDir dir;
    dir.write("target/keep.txt", "kept");
    // The target is a folder with a file in it, so the failure comes at the final rename, when the
    // temporary file already exists.
    auto result = fs::writeFileAtomic(dir / "target", "text");
    EXPECT_FALSE(result);
    EXPECT_EQ(fs::readFile(dir / "target/keep.txt").value(), "kept");
    auto listing = fs::listRecursive(dir.path());
    ASSERT_EQ(listing.value().size(), 1u);  // the temporary file was cleaned up
}

TEST(Files, MissingFilesAndFoldersAreErrorsNotCrashes) {
    test::TempDir dir;
    EXPECT_FALSE(fs::exists(dir / "none"));
    auto read = fs::readFile(dir / "none");
    EXPECT_FALSE(read);
    // The message has to name the path, so that a caller can report it as it is.
    EXPECT_NE(read.error().message.find("none"), std::string::npos);
    EXPECT_FALSE(fs::readFile(dir.path()));  // a folder
    EXPECT_FALSE(fs::listRecursive(dir / "none"));
    EXPECT_TRUE(fs::removeFile(dir / "none"));  // removing nothing is fine
    EXPECT_FALSE(fs::fileSize(dir / "none"));
}

TEST(Files, RecursiveListingIsSortedAndRelative) {
    test::TempDir dir;
    // A trailing slash asks for an empty folder; the other names become files whose content is
    // their own name.
    for (const char* name : {"b.txt", "a/z.txt", "a/b/x.txt", "A.txt", "a.txt", "c/"}) {
        std::string n = name;
        if (n.back() == '/')
            fs::createDirectories(dir / n).ok();
        else
            dir.write(n, n);
    }
    auto files = fs::listRecursive(dir.path());
    ASSERT_TRUE(files);
    std::vector<std::string> paths;
    for (auto& e : files.value()) paths.push_back(e.path);
    // Sorted by path component, not as whole strings: '.' sorts below '/', so a plain string sort
    // would put a.txt before a/b/x.txt. Here the component "a" comes before "a.txt". Upper case
    // sorts first, and the empty folder c is absent.
    EXPECT_EQ(paths, (std::vector<std::string>{"A.txt", "a/b/x.txt", "a/z.txt", "a.txt", "b.txt"}));
    // The first entry is A.txt, which holds its own five-letter name.
    EXPECT_EQ(files.value()[0].size, 5u);

    auto all = fs::listRecursive(dir.path(), fs::ListKind::FilesAndDirectories);
    paths.clear();
    for (auto& e : all.value()) paths.push_back(e.path + (e.directory ? "/" : ""));
    // Each folder comes just before its contents, and the empty c now appears.
    EXPECT_EQ(paths, (std::vector<std::string>{"A.txt", "a/", "a/b/", "a/b/x.txt", "a/z.txt", "a.txt",
                                               "b.txt", "c/"}));
}

TEST(Files, DirectoriesFollowTheEnvironment) {
    test::TempAppDirs dirs;
    EXPECT_EQ(fs::applicationDirectory(), dirs.appDir());
    EXPECT_EQ(fs::storageDirectory(), dirs.storageDir());

    test::TempDir xdg;
    // With this variable gone, the storage folder is looked for under XDG_DATA_HOME.
    unsetenv("ORBILO_STORAGE_DIR");
    test::ScopedEnv env("XDG_DATA_HOME", xdg.path().string());
    EXPECT_EQ(fs::storageDirectory(), xdg / "Orbilo");
    EXPECT_TRUE(fs::isDirectory(xdg / "Orbilo"));  // created on demand
}

TEST(Files, FreeSpaceOfTheVolume) {
    test::TempDir dir;
    auto space = fs::freeSpace(dir.path());
    ASSERT_TRUE(space);
    // The amount depends on the machine, so only a value above zero can be expected.
    EXPECT_GT(space.value(), 0u);
    // A path not created yet asks its nearest existing folder.
    EXPECT_EQ(fs::freeSpace(dir / "not/yet").ok(), true);
}

TEST(Files, AsynchronousReadsCompleteOnTheLoopInOrder) {
    test::TempDir dir;
    dir.write("one.txt", "1");
    dir.write("two.txt", "2");
    platform::Loop loop(platform::ClockKind::Virtual);
    std::vector<std::string> done;
    fs::readFileAsync(dir / "one.txt", [&](platform::Result<std::string> r) { done.push_back(r.value()); });
    auto cancelled =
        fs::readFileAsync(dir / "two.txt", [&](platform::Result<std::string>) { done.push_back("x"); });
    fs::readFileAsync(dir / "missing.txt",
                      [&](platform::Result<std::string> r) { done.push_back(r ? "?" : "error"); });
    // Cancelled before the loop has run, so the callback cannot have been called yet. The handles
    // of the other two reads are dropped, which does not cancel them.
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());
    // Two results end the wait: a failed read still calls back, with an error, while a cancelled
    // one stays silent.
    EXPECT_TRUE(loop.runUntil([&] { return done.size() == 2; }, 5000));
    EXPECT_EQ(done, (std::vector<std::string>{"1", "error"}));
}

TEST(Files, AsynchronousReadSkipsAGoneReceiver) {
    test::TempDir dir;
    dir.write("one.txt", "1");
    platform::Loop loop(platform::ClockKind::Virtual);
    bool called = false, later = false;
    {
        // Destroyed at the end of this block, before the loop first runs, so the read finishes
        // with its receiver gone.
        auto receiver = std::make_unique<platform::WeakReferenceable>();
        fs::readFileAsync(dir / "one.txt", receiver.get(),
                          [&](platform::Result<std::string>) { called = true; });
    }
    // Acts as a marker: results arrive in the order the reads were started, so once this one is
    // in, the first would have been delivered too.
    fs::readFileAsync(dir / "one.txt", [&](platform::Result<std::string>) { later = true; });
    EXPECT_TRUE(loop.runUntil([&] { return later; }, 5000));
    EXPECT_FALSE(called);
}

TEST(Files, TheApplicationFolderIsFoundBesideInstalledAndBuiltPrograms) {
    test::TempDir root;
    const std::string descriptor = "<application><versionNumber>1.0.0</versionNumber></application>";
    // Everything in one folder.
    root.write("flat/application.xml", descriptor);
    EXPECT_EQ(fs::findApplicationDirectory(root / "flat"), root / "flat");
    // Installed under a prefix: PREFIX/bin/orbilo and PREFIX/share/orbilo.
    root.write("prefix/bin/orbilo", "");
    root.write("prefix/share/orbilo/application.xml", descriptor);
    EXPECT_EQ(fs::findApplicationDirectory(root / "prefix/bin"), root / "prefix/share/orbilo");
    // A build folder whose cache names the source tree, for BUILD/bin and BUILD/tools/x.
    root.write("source/application.xml", descriptor);
    // The cache holds two folder entries. CMAKE_HOME_DIRECTORY names a folder that is never made,
    // so the result below can only come from Orbilo_SOURCE_DIR.
    root.write("build/CMakeCache.txt", "# CMake cache\nCMAKE_HOME_DIRECTORY:INTERNAL=" + (root / "elsewhere").string() +
                                           "\nOrbilo_SOURCE_DIR:STATIC=" + (root / "source").string() + "\n");
    root.write("build/bin/orbilo", "");
    root.write("build/tools/x/tool", "");
    EXPECT_EQ(fs::findApplicationDirectory(root / "build/bin"), root / "source");
    // The cache lies two levels above this folder but one above build/bin, so the search has to
    // climb more than one parent.
    EXPECT_EQ(fs::findApplicationDirectory(root / "build/tools/x"), root / "source");
    // A cache naming a folder without the application, or no clue at all: the program's own folder.
    root.write("stale/CMakeCache.txt", "Orbilo_SOURCE_DIR:STATIC=" + (root / "gone").string() + "\n");
    root.write("stale/bin/orbilo", "");
    // Both checks expect that no application is found, which can only be relied on where none is
    // installed at this place.
    if (!fs::exists("/usr/share/orbilo/application.xml")) {
        EXPECT_EQ(fs::findApplicationDirectory(root / "stale/bin"), root / "stale/bin");
        // The descriptor lies further down, in share/orbilo, but starting from the prefix itself
        // does not find it.
        EXPECT_EQ(fs::findApplicationDirectory(root / "prefix"), root / "prefix");
    }
}
