#pragma once

#include "tag/taginfo.h"

#include <QByteArray>
#include <QString>

namespace zov {

// A reorganization carries a directory's other files (cover pictures, text files) along with
// its songs: the break disguises each as an MP3 file by appending a tag that names the
// directory's artist and album and the file's own name, the build cuts that tail off again
// and files the attachment with its album.
inline constexpr char kAttachmentMarker[] = "~!MP3-PICTURE!~";

// The comment an attachment's tag gets from the first MP3 file of its directory: the marker and
// at most the last ten characters of that file's comment, with a multi-CD tail written as
// its directory name, so the attachment follows the songs into their CD subdirectory.
QString attachmentComment(const QString &mp3Comment);

// The bytes appended to an attachment: sixteen "0" characters, a Lyrics3 block when the
// name, artist or album is longer than 30 characters, and the tag.
QByteArray composeAttachmentTail(const QString &name, const QString &artist, const QString &album,
                                 const QString &comment);

// A name that the tag gives back unchanged: code page 1252 holds it, and it neither holds a
// control character nor ends in a blank (the reader trims those).
bool canCarryName(const QString &name);

// The MP3 name of an attachment: its last four characters become ".MP3" when they are an
// extension of three characters ("cover.jpg" gives "cover.MP3"); any other name gets ".MP3"
// appended. `n` > 1 inserts " (n)" before the ".MP3".
QString disguisedName(const QString &name, int n = 1);

// The tail that a break appended to the file `path`, read as `tag`: exactly the bytes
// composeAttachmentTail gives for the tag's own fields, and the file ends in them. Empty for
// every other file, also for an MP3 file whose comment merely starts with the marker.
QByteArray breakerTailOf(const QString &path, const TagInfo &tag);

} // namespace zov
