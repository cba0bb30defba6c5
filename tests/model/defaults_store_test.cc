/*
 * Checks the key-value store kept in a SQLite file: values come back after reopening with the kind
 * they were written as, a file that is not a database is renamed beside itself rather than
 * removed, and a write blocked by another connection's lock returns false and keeps the old value.
 * Each test gets its own temporary folder from the fixture, so the database file starts out absent
 * and is created by the first DefaultsStore.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "model/defaults_store.h"
#include "test_support.h"

using namespace kivo;

class DefaultsStoreTest : public test::TempDirTest {
protected:
    // The same file name that pathsIn gives the app's defaults file.
    std::filesystem::path file() const { return dir / "defaults.sqlite3"; }
};

TEST_F(DefaultsStoreTest, ValuesSurviveReopeningWithTheirKinds) {
    {
        DefaultsStore s(file());
        EXPECT_TRUE(s.setString("text", std::string("文本")));
        // An explicit length of 4 keeps the embedded zero byte, so the round trip shows that
        // binary data is not cut at the first NUL.
        EXPECT_TRUE(s.setData("bytes", std::string("\0[]\xff", 4)));
        // An empty byte string is a present value; passing nullopt, as for "gone" below, deletes
        // the key instead.
        EXPECT_TRUE(s.setData("empty", std::string()));
        EXPECT_TRUE(s.setBoolean("flag", true));
        EXPECT_TRUE(s.setNumber("x", 12.5));
        EXPECT_TRUE(s.setString("gone", std::string("x")));
        EXPECT_TRUE(s.setString("gone", std::nullopt));
    }
    DefaultsStore s(file());
    EXPECT_EQ(s.string("text"), "文本");
    EXPECT_EQ(s.data("bytes"), std::string("\0[]\xff", 4));
    EXPECT_EQ(s.data("empty"), std::string());
    EXPECT_TRUE(s.boolean("flag", false));
    EXPECT_EQ(s.number("x", 0), 12.5);
    EXPECT_FALSE(s.contains("gone"));
    // Kinds are not converted: text is not bytes and bytes are not text.
    EXPECT_FALSE(s.data("text"));
    EXPECT_FALSE(s.string("bytes"));
    // rawBytes reads the stored value whatever its kind, so the text row is still reachable as its
    // UTF-8 bytes.
    EXPECT_EQ(s.rawBytes("text"), "文本");
    // Missing keys and other kinds read as the caller's default.
    EXPECT_FALSE(s.string("missing"));
    EXPECT_TRUE(s.boolean("missing", true));
    EXPECT_EQ(s.number("text", 7.0), 7.0);
    EXPECT_FALSE(s.boolean("x", false));

    // The table holds one row per key with the value's own SQLite type.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM defaults ORDER BY key", -1, &q, nullptr);
    std::string kinds;
    while (sqlite3_step(q) == SQLITE_ROW)
        kinds += std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "=" +
                 reinterpret_cast<const char*>(sqlite3_column_text(q, 1)) + " ";
    sqlite3_finalize(q);
    sqlite3_close(db);
    // The expected string follows ORDER BY key: the boolean is stored as an integer, and the empty
    // data as a blob rather than NULL.
    EXPECT_EQ(kinds, "bytes=blob empty=blob flag=integer text=text x=real ");
}

TEST_F(DefaultsStoreTest, ADamagedFileIsMovedAsideNeverDeleted) {
    {
        std::ofstream out(file(), std::ios::binary);
        out << "this is not a database, but someone's data all the same";
    }
    // A fresh database is then made at the same path, which is why the later reopen reports
    // nothing moved aside.
    DefaultsStore s(file());
    ASSERT_TRUE(s.movedAside());
    EXPECT_EQ(s.movedAside()->parent_path(), dir);
    // rfind at position 0 is a prefix test: the kept file's name starts with the database name
    // plus ".damaged-", and any suffix may follow.
    EXPECT_EQ(s.movedAside()->filename().string().rfind("defaults.sqlite3.damaged-", 0), 0u);
    std::ifstream kept(*s.movedAside());
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "this is not a database, but someone's data all the same");
    // The new store works and persists.
    EXPECT_FALSE(s.string("k"));
    EXPECT_TRUE(s.setString("k", std::string("v")));
    DefaultsStore again(file());
    EXPECT_FALSE(again.movedAside());
    EXPECT_EQ(again.string("k"), "v");
}

TEST_F(DefaultsStoreTest, WritesFailQuietlyWhenTheDatabaseBecomesReadOnly) {
    DefaultsStore s(file());
    ASSERT_TRUE(s.setString("k", std::string("before")));
    // Another connection holds a write lock: our writes fail instead of hanging or throwing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s.setString("k", std::string("after")));
    // The failed write left nothing behind: the read still sees the value from before the lock.
    EXPECT_EQ(s.string("k"), "before");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the other connection rolls back and closes, the same store writes again without being
    // reopened.
    EXPECT_TRUE(s.setString("k", std::string("after")));
}
