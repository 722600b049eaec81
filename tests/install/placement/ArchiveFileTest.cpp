// The read window setup.zip is read through: every read, wherever it starts and however far it
// reaches past the window, returns the file's own bytes, and seeks move only the position.
#include "install/ArchiveFile.h"
#include "PlacementTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(ArchiveFile, ReadsAnywhereReturnTheFilesBytes) {
    TempFolder temp;
    const std::string path = temp.path() + "\\data.bin";
    std::string content(200000, '\0');  // three windows and a part
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 7919) >> 5);
    writeFile(path, content);

    zlib_filefunc64_def f;
    fillArchiveFileFunctions(f);
    EXPECT_EQ(nullptr, f.zopen64_file(f.opaque, path.c_str(),
                                      ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE));
    EXPECT_EQ(nullptr, f.zopen64_file(f.opaque, (temp.path() + "\\absent.bin").c_str(),
                                      ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING));
    voidpf stream = f.zopen64_file(f.opaque, path.c_str(),
                                   ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(nullptr, stream);

    struct Read {
        int origin;
        long long offset;  // from origin
        unsigned long size;
        std::size_t at;  // where the bytes come from
        unsigned long expected;
    };
    const Read reads[] = {
        {ZLIB_FILEFUNC_SEEK_END, 0, 0, 200000, 0},
        {ZLIB_FILEFUNC_SEEK_SET, 10, 4, 10, 4},              // fills a window
        {ZLIB_FILEFUNC_SEEK_SET, 65530, 20, 65530, 20},      // across the window's end
        {ZLIB_FILEFUNC_SEEK_SET, 65540, 3, 65540, 3},        // just before the window now held
        {ZLIB_FILEFUNC_SEEK_CUR, 100, 70000, 65643, 70000},  // from the window, then a new one
        {ZLIB_FILEFUNC_SEEK_SET, 5, 65536, 5, 65536},        // a window's size or more: direct
        {ZLIB_FILEFUNC_SEEK_SET, 199990, 100, 199990, 10},   // stops at the end
        {ZLIB_FILEFUNC_SEEK_CUR, 0, 1, 200000, 0},
        {ZLIB_FILEFUNC_SEEK_SET, 250000, 16, 250000, 0},  // beyond the end reads nothing
        {ZLIB_FILEFUNC_SEEK_SET, 0, 200000, 0, 200000},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE("read of " + std::to_string(r.size) + " at " + std::to_string(r.at));
        ASSERT_EQ(0, f.zseek64_file(f.opaque, stream, r.offset, r.origin));
        EXPECT_EQ(r.at, f.ztell64_file(f.opaque, stream));
        std::string got(r.size, '\0');
        ASSERT_EQ(r.expected, f.zread_file(f.opaque, stream, &got[0], r.size));
        if (r.expected > 0) EXPECT_EQ(content.substr(r.at, r.expected), got.substr(0, r.expected));
        EXPECT_EQ(r.at + r.expected, f.ztell64_file(f.opaque, stream));
    }
    EXPECT_EQ(0, f.zerror_file(f.opaque, stream));
    EXPECT_EQ(0, f.zclose_file(f.opaque, stream));
}
