// Shared-file counts in the real SharedDLLs key: the installer's increments, the uninstaller's
// decrements and removal, and a system without the key.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "TestFiles.h"
#include "common/SharedDllCounter.h"

namespace {

const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// The zeros stand until a query fills them in. The type is kept beside the count because some
// tests turn on how the four bytes are tagged, not on their value.
struct Stored {
    DWORD type = 0;
    DWORD count = 0;
};

// Empty when the key is missing, when it has no value named after the path, or when the data is
// longer than four bytes, since the query then fails. The type is handed back unjudged, so a
// REG_BINARY or REG_SZ of four bytes still gives a count.
std::optional<Stored> stored(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Stored s;
    DWORD size = sizeof s.count;
    LONG r = RegQueryValueExA(key, path.c_str(), nullptr, &s.type,
                              reinterpret_cast<BYTE*>(&s.count), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return std::nullopt;
    return s;
}

// Plants a value of any type directly, without the counter. The key must already exist, which
// SetUp sees to; a failed assertion here leaves only this helper, not the calling test.
void store(const std::string& path, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key));
    RegSetValueExA(key, path.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

class SharedDllCounterTest : public testing::Test {
protected:
    void SetUp() override {
        // The key belongs to the system; a fresh prefix may not have it yet.
        HKEY key;
        DWORD disposition = 0;
        // Opens the key if it is there and creates it otherwise; the disposition tells which, and
        // TearDown needs that to know whether the key may be deleted.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_READ,
                                                 nullptr, &key, &disposition));
        RegCloseKey(key);
        createdKey_ = disposition == REG_CREATED_NEW_KEY;
        // The process id keeps test runs going on at the same time from counting on the same
        // value.
        path_ = "C:\\PebrixTests\\" + std::to_string(GetCurrentProcessId()) + "\\Shared File.dll";
    }
    void TearDown() override {
        // Must come before the emptiness check: a count left behind by the test would keep the key
        // from being deleted.
        SharedDllCounter::remove(path_);
        if (createdKey_) deleteIfEmpty();
    }
    // Leaves the prefix as it was, unless another program has counted a file there meanwhile.
    static void deleteIfEmpty() {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        // Starting at 1 means that a failed query reads as "not empty" and leaves the key in
        // place.
        DWORD values = 1, subKeys = 1;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        // RegDeleteKeyA refuses a key with subkeys but deletes one that still holds values, so the
        // value count has to be checked here.
        if (values == 0 && subKeys == 0) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
    }
    std::string path_;
    bool createdKey_ = false;
};

}  // namespace

TEST_F(SharedDllCounterTest, IncrementDecrementRemoveSequence) {
    // Each step builds on the count the one before it left. A decrement to 0 keeps the value
    // stored, and another one stays at 0; only after remove is there no value, and decrement then
    // returns -1. The result given for remove is not compared.
    struct Step {
        const char* what;
        long result;
        std::optional<DWORD> storedAfter;
    } steps[] = {
        {"increment", 1, 1},         {"increment", 2, 2},
        {"decrement", 1, 1},         {"decrement", 0, 0},
        {"decrement", 0, 0},         {"increment", 1, 1},
        {"remove", 0, std::nullopt}, {"decrement", -1, std::nullopt},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::string what = s.what;
        if (what == "increment") {
            EXPECT_EQ(s.result, SharedDllCounter::increment(path_));
        } else if (what == "decrement") {
            EXPECT_EQ(s.result, SharedDllCounter::decrement(path_));
        } else {
            SharedDllCounter::remove(path_);
        }
        std::optional<Stored> after = stored(path_);
        // Stops the test on a mismatch, so that both optionals hold a value inside the branch
        // below.
        ASSERT_EQ(s.storedAfter.has_value(), after.has_value());
        if (after) {
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), after->type);
            EXPECT_EQ(*s.storedAfter, after->count);
        }
    }
}

TEST_F(SharedDllCounterTest, DecrementAtZeroWritesNothing) {
    // A zero count kept as four binary bytes: rewriting it would make it a REG_DWORD.
    DWORD zero = 0;
    store(path_, REG_BINARY, &zero, sizeof zero);
    EXPECT_EQ(0, SharedDllCounter::decrement(path_));
    std::optional<Stored> after = stored(path_);
    ASSERT_TRUE(after);
    // The count would read 0 even after a rewrite; only the type shows that nothing was written.
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), after->type);
}

TEST_F(SharedDllCounterTest, AnUnreadableCountRestartsAtOne) {
    // The size matches a DWORD, so only the type tells them apart: read as a number, the bytes 61
    // 62 63 00 would be 6513249 and the increment would return 6513250 instead of 1.
    store(path_, REG_SZ, "abc", 4);  // four bytes, but no number
    EXPECT_EQ(1, SharedDllCounter::increment(path_));
    EXPECT_EQ(1u, stored(path_)->count);
}

// A plain TEST, because the fixture's SetUp would create the very key that has to be absent.
TEST(SharedDllCounterWithoutKey, CountingCreatesTheKeyTheOtherCallsDoNot) {
    // HKEY_LOCAL_MACHINE of this process redirected to an empty test key: a system without
    // the SharedDLLs key, with the real key left alone.
    fixture::TestRegKey empty;
    // The redirection holds for the whole process, so until it is undone the results are only
    // collected; an assertion that returned early in between would leave later tests on the test
    // key.
    ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, empty.key()));
    std::string path = "C:\\PebrixTests\\nokey.dll";
    long decremented = SharedDllCounter::decrement(path);
    SharedDllCounter::remove(path);
    std::string untouched = fixture::registrySnapshot(empty.root(), empty.subKey());
    long incremented = SharedDllCounter::increment(path);
    std::string counted = fixture::registrySnapshot(empty.root(), empty.subKey());
    ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr));
    EXPECT_EQ(-1, decremented);
    EXPECT_EQ("", untouched);
    EXPECT_EQ(1, incremented);
    EXPECT_NE(counted.find("SharedDLLs"), std::string::npos) << counted;
    EXPECT_NE(counted.find("nokey.dll"), std::string::npos) << counted;
    // With the redirection undone this reads the real key, which the increment must not have
    // reached.
    EXPECT_FALSE(stored(path));
}
