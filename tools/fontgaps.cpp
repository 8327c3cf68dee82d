// Writes text/data/font-gaps.tsv (scripts/font-gaps runs it): the characters that the
// display script's conversions give and the reading font lacks. Every Han character
// (text/PoemText) goes through OpenCC alone, t2s for 简体 and s2t for 繁体; where the
// character it becomes is missing from the serif of that script (Noto Serif CJK SC or
// TC, page/PageStyle) and the character itself is there, the pair is a row.
//
//   lumo-font-gaps OUTPUT.tsv

#include "text/ChineseConverter.h"
#include "text/PoemText.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-font-gaps OUTPUT.tsv\n");
        return 2;
    }
    QStringList han;
    for (char32_t c = 0x2E80; c <= 0x323AF; ++c)
        if (PoemText::isHan(c))
            han << QString::fromUcs4(&c, 1);
    struct Script
    {
        const char *name;
        ChineseConverter::Direction direction;
        const char *family;
    };
    const Script scripts[] = {
        {"simplified", ChineseConverter::ToSimplified, "Noto Serif CJK SC"},
        {"traditional", ChineseConverter::ToTraditional, "Noto Serif CJK TC"}};
    QStringList rows;
    QStringList counts;
    for (const Script &s : scripts) {
        const QFont wanted{QString::fromLatin1(s.family)};
        if (QFontInfo(wanted).family() != wanted.family()) {
            std::fprintf(stderr, "%s is not installed (fonts-noto-cjk)\n", s.family);
            return 1;
        }
        const QRawFont font = QRawFont::fromFont(wanted);
        ChineseConverter converter(s.direction);
        if (!converter.isValid()) {
            std::fprintf(stderr, "OpenCC: %s\n", qPrintable(converter.error()));
            return 1;
        }
        // OpenCC never converts across a line break: one call for all of them.
        const QStringList shown = converter.convert(han.join(QLatin1Char('\n'))).split('\n');
        if (shown.size() != han.size()) {
            std::fprintf(stderr, "OpenCC joined characters across lines\n");
            return 1;
        }
        int n = 0;
        for (qsizetype i = 0; i < han.size(); ++i) {
            if (shown.at(i) == han.at(i))
                continue;
            const QList<uint> to = shown.at(i).toUcs4();
            const uint from = han.at(i).toUcs4().first();
            if (to.size() != 1 || font.supportsCharacter(to.first())
                || !font.supportsCharacter(from))
                continue;
            const auto code = [](uint c) {
                return QStringLiteral("U+") + QString::number(c, 16).toUpper();
            };
            rows << QStringList{QLatin1String(s.name), han.at(i), shown.at(i), code(from),
                                code(to.first())}
                        .join(QLatin1Char('\t'));
            ++n;
        }
        counts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(s.name));
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream text(&out);
    text << "# The characters that the display script's conversions give and the reading font "
            "lacks, each with the character it came from, which the font has: shown in its "
            "place (text/DisplayScript).\n"
         << "# Sources: OpenCC's t2s and s2t (Apache-2.0, Debian's libopencc-data) and the cmap of "
            "Noto Serif CJK SC and TC (SIL OFL 1.1, Debian's fonts-noto-cjk); written by "
            "scripts/font-gaps, not by hand.\n"
         << "# " << counts.join(QStringLiteral(", ")) << ".\n"
         << "# Columns: script, the character as stored, the character it converts to, their "
            "code points.\n";
    for (const QString &r : std::as_const(rows))
        text << r << '\n';
    std::printf("%s\n", qPrintable(counts.join(QStringLiteral(", "))));
    return 0;
}
