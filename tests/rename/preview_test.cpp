#include "platform/language.h"
#include "rename/preview.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

PreviewRow row(const char *path, const char *newName)
{
    PreviewRow r;
    r.path = QString::fromLatin1(path);
    r.newName = QString::fromLatin1(newName);
    return r;
}

QList<PreviewStatus> statuses(const PreviewTable &table)
{
    QList<PreviewStatus> out;
    for (const PreviewRow &r : table.rows()) {
        out << r.status;
    }
    return out;
}

TEST(PreviewTable, ExcludingWorksAcrossALanguageSwitch)
{
    PreviewTable table({row("/m/a.mp3", "A.mp3"), row("/m/b.mp3", "! b.mp3")}, 1);
    using S = PreviewStatus;
    EXPECT_EQ(statuses(table), (QList<S>{S::Renamed, S::Marked}));

    setLanguage(Language::English);
    table.toggleExcluded(0, 1);
    EXPECT_EQ(statuses(table), (QList<S>{S::Excluded, S::MarkedExcluded}));
    EXPECT_EQ(previewStatusText(S::Excluded), QStringLiteral("excluded"));

    // Switched to German, the rows shown in German come back on the next toggle.
    setLanguage(Language::German);
    EXPECT_EQ(previewStatusText(S::Excluded), QStringLiteral("ausgeschlossen"));
    table.toggleExcluded(0, 1);
    EXPECT_EQ(statuses(table), (QList<S>{S::Renamed, S::Marked}));
    table.toggleExcluded(1, 1);
    EXPECT_EQ(statuses(table), (QList<S>{S::Renamed, S::MarkedExcluded}));
    setLanguage(Language::English);
}

TEST(PreviewTable, StatusTextsAndKeys)
{
    const struct {
        PreviewStatus status;
        const char *text, *key;
    } cases[] = {
        {PreviewStatus::Renamed, "", ""},
        {PreviewStatus::Marked, "   !", "marked"},
        {PreviewStatus::Excluded, "excluded", "excluded"},
        {PreviewStatus::MarkedExcluded, "! excluded", "marked-excluded"},
    };
    setLanguage(Language::German);
    for (const auto &c : cases) {
        EXPECT_EQ(previewStatusKey(c.status), QLatin1String(c.key)); // whatever the language
    }
    setLanguage(Language::English);
    for (const auto &c : cases) {
        EXPECT_EQ(previewStatusText(c.status), QLatin1String(c.text));
        EXPECT_EQ(previewStatusKey(c.status), QLatin1String(c.key));
    }
}

} // namespace
} // namespace zov
