#include "structure/attachment.h"

#include "platform/cp1252.h"
#include "structure/multicd.h"
#include "tag/tailformat.h"

#include <QFile>

namespace zov {
namespace {

constexpr int kCommentTextWidth = tail::kComment.width - 1; // then the carriage return
constexpr int kCommentTailChars = 10;
constexpr char kFiller[] = "0000000000000000";

QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(qMax(0, width - int(text.size())), ' ');
}

QByteArray lyricsField(const char *id, const QByteArray &data)
{
    return QByteArray(id) + QByteArray::number(data.size()).rightJustified(5, '0') + data;
}

} // namespace

QString attachmentComment(const QString &mp3Comment)
{
    return QLatin1String(kAttachmentMarker) +
           normalizedMultiCdComment(mp3Comment).right(kCommentTailChars);
}

QByteArray composeAttachmentTail(const QString &name, const QString &artist, const QString &album,
                                 const QString &comment)
{
    const QByteArray n = encodeCp1252(name);
    const QByteArray a = encodeCp1252(artist);
    const QByteArray b = encodeCp1252(album);
    QByteArray out(kFiller);
    if (n.size() > tail::kTextWidth || a.size() > tail::kTextWidth || b.size() > tail::kTextWidth) {
        QByteArray block(tail::kBeginMarkerText);
        if (n.size() > tail::kTextWidth) {
            block += lyricsField(tail::kExtendedTitleId, n);
        }
        if (a.size() > tail::kTextWidth) {
            block += lyricsField(tail::kExtendedArtistId, a);
        }
        if (b.size() > tail::kTextWidth) {
            block += lyricsField(tail::kExtendedAlbumId, b);
        }
        out += block +
               QByteArray::number(block.size()).rightJustified(tail::kBlockSizeDigits, '0') +
               tail::kTrailerMarkerText;
    }
    out += tail::kTagMarkerText;
    out += padded(n, tail::kTextWidth) + padded(a, tail::kTextWidth) + padded(b, tail::kTextWidth);
    out += QByteArray(tail::kYear.width, ' ');
    out += padded(encodeCp1252(comment), kCommentTextWidth);
    out += '\r';
    out += '\n';
    return out;
}

bool canCarryName(const QString &name)
{
    if (name.isEmpty() || name.back().unicode() <= 0x20 ||
        decodeCp1252(encodeCp1252(name)) != name) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) { // no name the journal cannot hold
            return false;
        }
    }
    return true;
}

QString disguisedName(const QString &name, int n)
{
    const bool threeLetterExtension = name.size() > 4 &&
                                      name[name.size() - 4] == QLatin1Char('.') &&
                                      !name.right(3).contains(QLatin1Char('.'));
    const QString base = threeLetterExtension ? name.chopped(4) : name;
    return base + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QStringLiteral(".MP3");
}

QByteArray breakerTailOf(const QString &path, const TagInfo &tag)
{
    if (!tag.tagPresent || !tag.comment.startsWith(QLatin1String(kAttachmentMarker))) {
        return {};
    }
    const QByteArray expected =
        composeAttachmentTail(tag.longTitle, tag.longArtist, tag.longAlbum, tag.comment);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < expected.size() ||
        !file.seek(file.size() - expected.size())) {
        return {};
    }
    return file.read(expected.size()) == expected ? expected : QByteArray();
}

} // namespace zov
