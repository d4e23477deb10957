#include "tag/tailformat.h"

#include "platform/cp1252.h"
#include "platform/namerules.h"

#include <cstring>

namespace zov {
namespace {

constexpr const auto &kForbidden = kForbiddenNameChars;

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringAsciiCase(const char *data, const char *upperText, int n)
{
    for (int i = 0; i < n; ++i) {
        if (upperAscii(data[i]) != upperText[i]) {
            return false;
        }
    }
    return true;
}

// Trailing bytes with a code of 0x20 or less are not part of the text.
QString decodeTrimmed(const char *tag, tail::Span span)
{
    const char *data = tag + span.offset;
    int n = span.width;
    while (n > 0 && static_cast<unsigned char>(data[n - 1]) <= 0x20) {
        --n;
    }
    return decodeCp1252(data, n);
}

QString trackTextOf(quint8 track)
{
    if (track == 0) {
        return QStringLiteral("0");
    }
    return track < 10 ? QLatin1Char('0') + QString::number(track) : QString::number(track);
}

// The first bytes of `text` into `span` of a tag that is filled with spaces.
void put(QByteArray &tag, tail::Span span, const QByteArray &text)
{
    const QByteArray part = text.left(span.width);
    tag.replace(span.offset, part.size(), part);
}

QByteArray digits(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

} // namespace

ByteReplacement::ByteReplacement(const QString &replacements)
{
    for (int i = 0; i < 256; ++i) {
        m_map[static_cast<std::size_t>(i)] = static_cast<char>(i);
    }
    const QByteArray encoded = encodeCp1252(replacements);
    for (std::size_t k = 0; k < std::size(kForbidden) && k < std::size_t(encoded.size()); ++k) {
        m_map[static_cast<unsigned char>(kForbidden[k])] = encoded[qsizetype(k)];
    }
}

void ByteReplacement::apply(char *data, qsizetype size) const
{
    for (qsizetype i = 0; i < size; ++i) {
        data[i] = m_map[static_cast<unsigned char>(data[i])];
    }
}

qint64 parseDecimalField(const char *data, int width)
{
    int i = 0;
    while (i < width && data[i] == ' ') {
        ++i;
    }
    qint64 value = 0;
    for (; i < width && data[i] >= '0' && data[i] <= '9'; ++i) {
        value = value * 10 + (data[i] - '0');
    }
    return value;
}

bool isTagMarker(const char *data)
{
    return equalsIgnoringAsciiCase(data, tail::kTagMarkerText, tail::kMarker.width);
}

bool isLyrics3Trailer(const char *data)
{
    return equalsIgnoringAsciiCase(data, tail::kTrailerMarkerText, tail::kTrailerMarkerSize);
}

void parseTag(const char *tag, const ByteReplacement *replacement, TagInfo &info)
{
    using namespace tail;
    char t[kTagSize];
    std::memcpy(t, tag, kTagSize);

    const bool hasTrack = t[kTrackZero] == 0 && t[kTrack] != 0;
    const Span comment = hasTrack ? kCommentBeforeTrack : kComment;
    if (replacement) { // the text fields, title to comment
        replacement->apply(t + kTitle.offset, comment.end() - kTitle.offset);
    }
    info.title = decodeTrimmed(t, kTitle);
    info.artist = decodeTrimmed(t, kArtist);
    info.album = decodeTrimmed(t, kAlbum);
    info.year = decodeCp1252(t + kYear.offset, kYear.width);
    info.comment = decodeTrimmed(t, comment);
    info.trackByte = hasTrack ? static_cast<quint8>(t[kTrack]) : quint8(0);
    info.trackText = trackTextOf(info.trackByte);
    info.genre = static_cast<quint8>(t[kGenre]);
}

bool parseLyrics3Block(QByteArray block, const ByteReplacement *replacement, TagInfo &info)
{
    using namespace tail;
    if (block.size() < kBeginMarkerSize ||
        std::memcmp(block.constData(), kBeginMarkerText, kBeginMarkerSize) != 0) {
        return false;
    }
    if (replacement) {
        replacement->apply(block);
    }
    const char *b = block.constData();
    const qsizetype size = block.size();

    qsizetype p = kBeginMarkerSize;
    while (p + kFieldHeadSize <= size) {
        const auto is = [at = b + p](const char *id) {
            return equalsIgnoringAsciiCase(at, id, kFieldIdSize);
        };
        const qint64 n = parseDecimalField(b + p + kFieldIdSize, kFieldLengthDigits);
        const bool fits = p + kFieldHeadSize + n <= size;

        QString *extended = is(kExtendedTitleId)    ? &info.longTitle
                            : is(kExtendedArtistId) ? &info.longArtist
                            : is(kExtendedAlbumId)  ? &info.longAlbum
                                                    : nullptr;
        if (extended && fits) {
            *extended = decodeCp1252(b + p + kFieldHeadSize, n);
            p += kFieldHeadSize + n;
            continue;
        }
        int kept = -1;
        for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
            if (is(kKeptFieldIds[k])) {
                kept = int(k);
            }
        }
        // "LYR" counts only with a digit after it, so that "LYRICS200" is never a field.
        const char afterId = b[p + kFieldIdSize];
        if (kept >= 0 && is(kLyricsId) && !(afterId >= '0' && afterId <= '9')) {
            kept = -1;
        }
        if (kept >= 0 && fits) {
            info.keptFields[std::size_t(kept)] = block.mid(p, kFieldHeadSize + n);
            p += kFieldHeadSize + n;
            continue;
        }
        ++p;
    }
    return true;
}

QString commentWithTrack(const QString &comment, quint8 track)
{
    using namespace tail;
    const char zeroAndTrack[2] = {'\0', static_cast<char>(track)};
    const int width = kCommentBeforeTrack.width;
    return comment.left(width).leftJustified(width, QLatin1Char(' ')) +
           decodeCp1252(zeroAndTrack, 2);
}

QByteArray composeTail(const TagUpdate &update, const KeptFields &kept, bool withLyrics3Block)
{
    using namespace tail;
    const QByteArray title = encodeCp1252(update.newTitle);
    const QByteArray artist = encodeCp1252(update.newArtist);
    const QByteArray album = encodeCp1252(update.newAlbum);

    QByteArray out;
    const bool anyLong =
        title.size() > kTextWidth || artist.size() > kTextWidth || album.size() > kTextWidth;
    if (withLyrics3Block || anyLong) {
        QByteArray fields;
        for (const QByteArray &field : kept) {
            fields += field;
        }
        for (const auto &[id, value] :
             {std::pair{kExtendedTitleId, &title}, std::pair{kExtendedArtistId, &artist},
              std::pair{kExtendedAlbumId, &album}}) {
            if (value->size() <= kTextWidth) {
                continue;
            }
            const QByteArray data = value->left(kMaxFieldData);
            // The block size has six digits: an extended field that would overflow it is left
            // out (the tag still holds the first 30 characters).
            if (kBeginMarkerSize + fields.size() + kFieldHeadSize + data.size() > kMaxBlockSize) {
                continue;
            }
            fields += QByteArray(id) + digits(data.size(), kFieldLengthDigits) + data;
        }
        out += kBeginMarkerText;
        out += fields;
        out += digits(kBeginMarkerSize + fields.size(), kBlockSizeDigits);
        out += kTrailerMarkerText;
    }
    QByteArray tag(kTagSize, ' ');
    put(tag, kMarker, kTagMarkerText);
    put(tag, kTitle, title);
    put(tag, kArtist, artist);
    put(tag, kAlbum, album);
    put(tag, kYear, encodeCp1252(update.newYear));
    put(tag, kComment, encodeCp1252(update.newComment)); // with the track, when it holds one
    tag[kGenre] = static_cast<char>(update.newGenre);
    return out + tag;
}

qint64 TagInfo::tailOffset() const
{
    if (!tagFoundAtRead || fileSize < tail::kTagSize) {
        return fileSize;
    }
    return fileSize - tail::kTagSize - (lyrics3BlockRead ? lyrics3Size : 0);
}

} // namespace zov
