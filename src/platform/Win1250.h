// Windows-1250 (Central European) codec and the UTF-8 check used to tell the
// two apart when a file is read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Win1250 {

// Every byte decodes: the five bytes the code page leaves unassigned (0x81,
// 0x83, 0x88, 0x90, 0x98) become U+0081 ... U+0098 and encode back to
// themselves, so a file round-trips byte for byte.
QString Decode(QByteArrayView bytes);

// Appends the encoding of text to out. Returns the index (in UTF-16 units) of
// the first character the code page cannot hold, or -1 when all of it was
// appended; on failure out holds the bytes before that character.
qsizetype Encode(QStringView text, QByteArray& out);

// Writes exactly text.size() bytes to out. Returns the index of the first
// character the code page cannot hold (out then holds the bytes before it),
// or -1.
qsizetype EncodeInto(QStringView text, char* out);

// Index of the first character the code page cannot hold, or -1.
qsizetype FindUnencodable(QStringView text);

// "U+2713 („✓”)" for the character at index (a surrogate pair counts as one).
QString DescribeCharacter(QStringView text, qsizetype index);

} // namespace Win1250

namespace Utf8 {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValid(QByteArrayView bytes);

} // namespace Utf8
