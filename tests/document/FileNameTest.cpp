#include "document/FileName.h"

#include <gtest/gtest.h>

namespace quorvane::document {
namespace {

TEST(FileNameTest, AnyNameComesBackAsTheSameBytes) {
    const QByteArray names[] = {
        "/home/est/house.quorvane",
        "/tmp/Küche und Bad.quorvane",        // UTF-8
        "/tmp/\xe2\x82\xac-\xf0\x9f\x8f\xa0", // euro sign, a letter beyond 16 bits
        "/tmp/caf\xe9.quorvane",              // Latin-1, not UTF-8
        "/tmp/\xff\xfe\x80",                  // bytes no UTF-8 text holds
        "/tmp/\xc0\xaf",                      // an overlong "/"
        "/tmp/\xed\xa0\x80",                  // an encoded surrogate
        "/tmp/\xe2\x82",                      // a letter cut short
        "",
    };
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        EXPECT_EQ(FilePathBytes(FilePathFromBytes(name)), name);
    }
}

TEST(FileNameTest, ValidNamesReadAsTheirLettersAndOthersAsEscapes) {
    EXPECT_EQ(FilePathFromBytes("/tmp/K\xc3\xbc"
                                "che"),
              QStringLiteral("/tmp/Küche"));
    const QString latin1 = FilePathFromBytes("caf\xe9");
    ASSERT_EQ(latin1.size(), 4);
    EXPECT_EQ(latin1.at(3).unicode(), 0xDCE9);
    // A real letter beyond 16 bits is a surrogate pair, and stays that letter.
    const QString house = QString::fromUtf8("\xf0\x9f\x8f\xa0");
    EXPECT_EQ(FilePathBytes(house), QByteArray("\xf0\x9f\x8f\xa0"));
}

} // namespace
} // namespace quorvane::document
