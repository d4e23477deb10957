#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zov {

// Windows code page 1252, the text encoding of ID3v1 tags and Lyrics3 blocks.
//
// The five bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to
// the C1 control of the same value, so that every byte string survives a decode/encode round
// trip unchanged. A character the code page cannot hold encodes as '?'.
QString decodeCp1252(const char *data, qsizetype size);
inline QString decodeCp1252(const QByteArray &bytes)
{
    return decodeCp1252(bytes.constData(), bytes.size());
}
QByteArray encodeCp1252(QStringView text);

} // namespace zov
