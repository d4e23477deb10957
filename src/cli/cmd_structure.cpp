#include "cli/cliapp.h"

#include "platform/host.h"
#include "platform/jsontext.h"
#include "platform/progress.h"
#include "structure/structurecommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zov {
namespace {

// "break" for a file the breaker alone moved, else the builder's code; a build move of state
// "z" is an attachment that only gets its own name back in the directory, and says "z".
QString stateKey(const StructureReport::Move &m)
{
    return m.kind == StructureReport::MoveKind::Break ? QStringLiteral("break")
                                                      : entryStateCode(m.state);
}

// The document is written as QJsonDocument writes it (keys sorted, indented), without building
// one: a plan lists every file of the directory.
void appendMember(std::string &out, std::string_view key, const QJsonValue &value)
{
    appendJsonKey(out, key, 1);
    appendJsonValue(out, value, 1);
    out += ",\n";
}

// The document goes out in pieces of about this size, so that a plan of a million files does
// not hold its whole document too.
constexpr std::size_t kOutputPiece = std::size_t(1) << 20;

// A list of the document with `rows` elements, `row(i)` writing element i.
template <typename Row>
void appendList(std::string &out, std::string_view key, qsizetype rows, const Row &row)
{
    appendJsonKey(out, key, 1);
    out += "[\n";
    for (qsizetype i = 0; i < rows; ++i) {
        appendJsonIndent(out, 2);
        row(i);
        out += i + 1 < rows ? ",\n" : "\n";
        if (out.size() >= kOutputPiece) {
            writeOut(out);
            out.clear();
        }
    }
    appendJsonIndent(out, 1);
    out += "],\n";
}

void appendStrings(std::string &out, std::string_view key, const QStringList &texts)
{
    appendList(out, key, texts.size(), [&](qsizetype i) { appendJsonString(out, texts[i]); });
}

// A move as an element of a list: its paths, and its state when `state` is given.
void appendMove(std::string &out, const StructureReport::Move &m, const QString *state)
{
    const auto pair = [&out](std::string_view key, QStringView value, bool last) {
        appendJsonKey(out, key, 3);
        appendJsonString(out, value);
        out += last ? "\n" : ",\n";
    };
    out += "{\n";
    pair("from", m.from, false);
    if (state) {
        pair("state", *state, false);
    }
    pair("to", m.to, true);
    appendJsonIndent(out, 2);
    out += "}";
}

// Writes the document to the standard output.
void writeJsonDocument(const Invocation &inv, const StructureReport &r)
{
    QJsonArray cdr;
    for (const StructureReport::Cdr &c : r.cdr) {
        cdr.append(QJsonObject{{QStringLiteral("number"), c.number},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("total"), double(c.total)}});
    }
    QJsonArray failed;
    for (const StructureReport::Failure &f : r.failed) {
        failed.append(
            QJsonObject{{QStringLiteral("path"), f.path}, {QStringLiteral("error"), f.error}});
    }
    std::vector<qsizetype> attachments;
    for (qsizetype i = 0; i < r.moves.size(); ++i) {
        if (r.moves[i].attachment) {
            attachments.push_back(i);
        }
    }
    std::string out = "{\n";
    out.reserve(kOutputPiece + 4096);
    appendMember(out, "applied", r.applied);
    appendList(out, "attachments", qsizetype(attachments.size()),
               [&](qsizetype i) { appendMove(out, r.moves[attachments[size_t(i)]], nullptr); });
    appendMember(out, "cdr", cdr);
    appendMember(out, "failed", failed);
    appendMember(out, "messages", inv.interaction->messages());
    appendList(out, "moves", r.moves.size(), [&](qsizetype i) {
        const QString state = stateKey(r.moves[i]);
        appendMove(out, r.moves[i], &state);
    });
    appendMember(out, "overflow", r.overflow);
    appendStrings(out, "skipped", r.skipped);
    appendStrings(out, "stays", r.stays);
    // The last member has no comma.
    out.resize(out.size() - 2);
    out += "\n}\n";
    writeOut(out);
}

// `text` as UTF-8; paths are mostly ASCII and are copied without a detour.
void appendUtf8(std::string &out, QStringView text)
{
    const char16_t *p = text.utf16();
    if (std::all_of(p, p + text.size(), [](char16_t c) { return c < 0x80; })) {
        const std::size_t old = out.size();
        out.resize(old + std::size_t(text.size()));
        std::transform(p, p + text.size(), out.begin() + std::ptrdiff_t(old),
                       [](char16_t c) { return char(c); });
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), std::size_t(utf8.size()));
}

std::string text(const StructureReport &r)
{
    std::string out;
    for (const StructureReport::Move &m : r.moves) {
        appendUtf8(out, m.from);
        out += " -> ";
        appendUtf8(out, m.to);
        out += "  [";
        appendUtf8(out, stateKey(m));
        out += "]\n";
    }
    QString tail;
    for (const StructureReport::Cdr &c : r.cdr) {
        tail += QStringLiteral("CD-R %1: %2, %3 bytes\n").arg(c.number).arg(c.name).arg(c.total);
    }
    tail += QStringLiteral("%1 %2, %3 stay, %4 without a usable tag%5\n")
                .arg(r.moves.size())
                .arg(r.applied ? QStringLiteral("moved") : QStringLiteral("would move"))
                .arg(r.stays.size())
                .arg(r.skipped.size())
                .arg(r.overflow ? QStringLiteral(", some groups too large for a CD-R") : QString());
    appendUtf8(out, tail);
    return out;
}

int runStructure(Invocation &inv, Session::StructureCommand command)
{
    if (inv.arguments.size() != 1 || !QFileInfo(inv.arguments.first()).isDir()) {
        return usageError(QStringLiteral("give one directory"));
    }
    if (inv.has("--all") && command != Session::StructureCommand::Break) {
        return usageError(QStringLiteral("--all is an option of structure break"));
    }
    StructureCommandInputs in;
    in.directory = QFileInfo(inv.arguments.first()).absoluteFilePath();
    in.settings = inv.session->structureSettings();
    in.apply = inv.has("--apply");
    in.breakMode = inv.has("--all") ? BreakMode::All : BreakMode::Safe;
    NoProgress progress;
    NoHost host;
    const StructureReport report = inv.session->structure(command, in, host, progress);
    for (const StructureReport::Failure &f : report.failed) {
        failure(QStringLiteral("could not move %1: %2").arg(f.path, f.error));
    }
    // A plan names them as the run does: neither moves them.
    const bool leftOut = reportUndecodable(inv, report.undecodable);
    if (inv.json) {
        writeJsonDocument(inv, report);
    } else {
        writeOut(text(report));
    }
    if (report.cancelled) {
        return failure(QStringLiteral("cancelled; nothing more was moved"));
    }
    return report.failed.isEmpty() && !report.ended && !report.busy && !leftOut ? kExitOk
                                                                                : kExitFailed;
}

int runCreate(Invocation &inv)
{
    return runStructure(inv, Session::StructureCommand::Create);
}

int runBreak(Invocation &inv)
{
    return runStructure(inv, Session::StructureCommand::Break);
}

int runReorganize(Invocation &inv)
{
    return runStructure(inv, Session::StructureCommand::Reorganize);
}

const char kNotes[] =
    "The settings are those of ZOV.INI's [directory structure] and [exclude\n"
    "album-names] sections. Without --apply nothing on disk changes; the document\n"
    "says what the command would do. \"state\" of a move: aa (artist album), al\n"
    "(sampler), vaar (artist inside Various), va (Various), z (an attachment that\n"
    "only gets its own name back), break (moved by the break alone). zov-cli undo\n"
    "takes a command back.\n";

} // namespace

CommandSpec structureCreateCommand()
{
    return {"structure create",
            "DIR",
            "sort the MP3 files of DIR into artist/album directories",
            {{"--apply", nullptr, "move the files; without it, show what would happen"}},
            runCreate,
            true,
            kNotes};
}

CommandSpec structureBreakCommand()
{
    return {"structure break",
            "DIR",
            "move the files of the subdirectories of DIR up into it",
            {{"--apply", nullptr, "move the files; without it, show what would happen"},
             {"--all", nullptr,
              "empty every subdirectory with an MP3 file (else only those holding nothing but "
              "tagged MP3 files)"}},
            runBreak,
            true,
            kNotes};
}

CommandSpec structureReorganizeCommand()
{
    return {"structure reorganize",
            "DIR",
            "break the tree of DIR, then build it again",
            {{"--apply", nullptr, "move the files; without it, show what would happen"}},
            runReorganize,
            true,
            kNotes};
}

} // namespace zov
