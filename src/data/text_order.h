#pragma once
// The program's one text order: blank < "*" and other punctuation < digits < Latin letters <
// Chinese characters by mainland stroke count (ties by code point), compared character by
// character as if the shorter text were padded with blanks.
#include <QByteArray>
#include <QStringView>

namespace quorvane {

// Negative, zero or positive as a sorts before, with or after b.
int compareText(QStringView a, QStringView b);
int compareUtf8(const char* a, int aLen, const char* b, int bLen);

// The text's place in that order as bytes, for an engine that cannot call the comparator: two
// keys compared byte by byte, the shorter first when it begins the longer (memcmp order, a
// database server's order of raw bytes), stand as compareText stands, ties included. Texts the
// order holds equal (they differ in trailing blanks only) have the same key.
QByteArray sortKey(QStringView text);

// Mainland stroke count of a Chinese character, 0 when it is none.
int strokeCount(char32_t cp);

}  // namespace quorvane
