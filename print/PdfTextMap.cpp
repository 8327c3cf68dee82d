/*
 * Rewrites the ToUnicode maps inside a finished PDF so that its glyphs read as the text they were
 * drawn for. mend first has facesOf replay the drawn runs, listing for each PostScript font name
 * the glyphs in order of first use and their meanings. It then finds the PDF's fonts by that name,
 * and remapped checks the old map against the list before cmap writes a new one. The replacements
 * change lengths, so the cross-reference offsets are moved last. Where a check fails, the bytes
 * concerned stay as they were.
 */
#include "print/PdfTextMap.h"

#include "page/DrawnText.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>

namespace {

QString fromHex(const QByteArray &hex)
{
    QString text;
    // Four hex digits make one UTF-16 unit: 6C34 gives 水, and eight digits can give a surrogate
    // pair. Left-over digits at the end are dropped.
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(ushort(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// What one face drew: its glyphs in the order of first use, and the text each stands for.
struct FaceText
{
    QRawFont font;
    // The position matters: remapped takes the glyph at index i to have code i + 1 in the PDF.
    QList<quint32> glyphs;
    QHash<quint32, QString> meant;
};

quint32 glyphOf(const QRawFont &font, const QString &character)
{
    // Glyph 0 is the font's missing-glyph slot, so callers treat it as "not in this face".
    const QList<quint32> glyphs = font.glyphIndexesForString(character);
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

// The faces a font draws with, each known by its PostScript name, as PDF names it.
class Faces
{
public:
    QHash<QByteArray, FaceText> texts;

    // The face that draws a character in a font, and the glyph: the font's own face, or
    // the one Qt falls back on for a character it lacks (a CJK character in a Latin
    // interface font).
    FaceText *faceOf(const QFont &font, const QString &character, quint32 *glyph)
    {
        // Raw fonts are kept by font key, so a font is resolved once and not for each character.
        const QString key = font.key();
        auto primary = primaries.find(key);
        if (primary == primaries.end())
            primary = primaries.insert(key, QRawFont::fromFont(font));
        *glyph = glyphOf(*primary, character);
        if (*glyph != 0)
            return face(*primary);
        // The face Qt falls back on depends on the character as well as the font, so both form the
        // key.
        const auto fallen = fallbacks.constFind({key, character});
        if (fallen != fallbacks.constEnd()) {
            *glyph = fallen->second;
            return face(fallen->first);
        }
        // Laying out the single character makes Qt choose a fallback face as it does for drawing;
        // the glyph run then tells which face and glyph it took.
        QTextLayout layout(character, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
            return nullptr;
        const QRawFont raw = runs.first().rawFont();
        *glyph = runs.first().glyphIndexes().first();
        fallbacks.insert({key, character}, {raw, *glyph});
        return face(raw);
    }

private:
    FaceText *face(const QRawFont &raw)
    {
        // This key spares reading the name table again for a face already met.
        const QString id = raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/')
            + QString::number(raw.weight());
        auto name = names.find(id);
        if (name == names.end())
            name = names.insert(id, PdfTextMap::postScriptName(raw.fontTable("name")));
        // A face without a PostScript name cannot be matched to a font in the PDF, so its
        // characters are skipped.
        if (name->isEmpty())
            return nullptr;
        FaceText &text = texts[*name];
        // Fonts that share a PostScript name, such as two sizes of one face, share one entry. The
        // first raw font is kept for the glyph lookups in remapped.
        if (!text.font.isValid())
            text.font = raw;
        return &text;
    }

    QHash<QString, QRawFont> primaries;
    QHash<QPair<QString, QString>, QPair<QRawFont, quint32>> fallbacks;
    QHash<QString, QByteArray> names;
};

QHash<QByteArray, FaceText> facesOf(const DrawnText &drawn)
{
    Faces faces;
    for (const DrawnText::Run &run : drawn.runs()) {
        int at = 0;
        for (const QString &meant : run.meant) {
            // Each entry of meant belongs to one drawn character, and a surrogate pair counts as
            // one. The two must stay in step, or later glyphs get a neighbour's meaning.
            const int units = run.drawn[at].isHighSurrogate() ? 2 : 1;
            const QString character = run.drawn.mid(at, units);
            at += units;
            quint32 glyph = 0;
            FaceText *face = faces.faceOf(run.font, character, &glyph);
            // A glyph is listed once, at its first use, and keeps that first meaning; a repeat
            // would shift the codes of those after it.
            if (!face || glyph == 0 || face->meant.contains(glyph))
                continue;
            face->glyphs << glyph;
            face->meant.insert(glyph, meant);
        }
    }
    return faces.texts;
}

// The new text map of one font, when the drawn text accounts for the one Qt wrote.
bool remapped(const QByteArray &oldMap, const FaceText &face, QByteArray *newMap)
{
    const QMap<int, QString> old = PdfTextMap::entries(oldMap);
    for (auto e = old.constBegin(); e != old.constEnd(); ++e) {
        // Code 0 stands for the missing glyph and has no place in the list, which starts at code
        // 1.
        if (e.key() == 0)
            continue;
        // Looks the old text up in the face and expects the glyph listed for that code. With
        // glyphs 50 and 7, the old text of code 2 must lead to glyph 7. One mismatch means the
        // numbering differs, and the whole map is refused rather than mislabelled.
        if (e.key() > face.glyphs.size()
            || glyphOf(face.font, e.value()) != face.glyphs[e.key() - 1])
            return false;
    }
    // Built from the drawn glyphs, not from the old entries, so a glyph that the old map left out
    // gets its text too.
    QMap<int, QString> entries;
    for (int i = 0; i < face.glyphs.size(); ++i)
        entries.insert(i + 1, face.meant.value(face.glyphs[i]));
    *newMap = PdfTextMap::cmap(entries);
    return true;
}

struct Edit
{
    // Byte offsets in the PDF as it was before any edit; `to` is one past the last byte replaced.
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray bytes;
};

} // namespace

QByteArray PdfTextMap::postScriptName(const QByteArray &table)
{
    // The 'name' table: format, count, offset of the strings, then 12-byte records.
    if (table.size() < 6)
        return {};
    // Font tables are big-endian. A read past the end gives 0.
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
    };
    const int count = u16(2);
    const int strings = u16(4);
    for (int r = 0; r < count; ++r) {
        // Record 2 starts at 6 + 24 = 30; within a record, the platform is at 0, the name's id at
        // 6, its length at 8 and its offset at 10.
        const qsizetype at = 6 + qsizetype(r) * 12;
        const int platform = u16(at);
        const int nameId = u16(at + 6);
        const int length = u16(at + 8);
        const int offset = u16(at + 10);
        // Name id 6 is the PostScript name. A record whose string would run past the table is
        // passed over.
        if (nameId != 6 || strings + offset + length > table.size())
            continue;
        const QByteArray raw = table.mid(strings + offset, length);
        // Platform 1, Macintosh, stores this name in single bytes.
        if (platform == 1)
            return raw;
        // Platforms 0 and 3 store UTF-16, high byte first. PostScript names are ASCII, so the odd
        // bytes are the letters: 00 41 00 62 gives "Ab".
        if (platform == 3 || platform == 0) {
            QByteArray name;
            for (int i = 1; i < raw.size(); i += 2)
                name += raw[i];
            return name;
        }
    }
    return {};
}

QMap<int, QString> PdfTextMap::entries(const QByteArray &cmap)
{
    QMap<int, QString> map;
    // <first> <last> [<text> ...] and <first> <last> <text> in bfrange blocks, <code>
    // <text> in bfchar blocks.
    static const QRegularExpression block(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]*>)"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    const QString text = QString::fromLatin1(cmap);
    for (auto b = block.globalMatch(text); b.hasNext();) {
        const auto m = b.next();
        const QString body = m.captured(2);
        if (m.captured(1) == QLatin1String("bfchar")) {
            for (auto e = single.globalMatch(body); e.hasNext();) {
                const auto c = e.next();
                map.insert(c.captured(1).toInt(nullptr, 16), fromHex(c.captured(2).toLatin1()));
            }
            continue;
        }
        for (auto e = range.globalMatch(body); e.hasNext();) {
            const auto r = e.next();
            const int first = r.captured(1).toInt(nullptr, 16);
            const int last = r.captured(2).toInt(nullptr, 16);
            const QString target = r.captured(3);
            if (target.startsWith(QLatin1Char('['))) {
                int code = first;
                // Stops at the shorter of the range and the list: codes 1 to 3 with two texts fill
                // only 1 and 2.
                for (auto t = hex.globalMatch(target); t.hasNext() && code <= last; ++code)
                    map.insert(code, fromHex(t.next().captured(1).toLatin1()));
            } else {
                // Consecutive codes to consecutive characters.
                QString start = fromHex(target.mid(1, target.size() - 2).toLatin1());
                // The last UTF-16 unit goes up by one per code: <0001> <0003> <0041> maps 1, 2, 3
                // to A, B, C. An empty target maps nothing, and the test also keeps back() off an
                // empty string.
                for (int code = first; code <= last && !start.isEmpty(); ++code) {
                    map.insert(code, start);
                    start.back() = QChar(ushort(start.back().unicode() + 1));
                }
            }
        }
    }
    return map;
}

QByteArray PdfTextMap::cmap(const QMap<int, QString> &entries)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    const QList<int> codes = entries.keys();
    // At most 100 entries to a block.
    for (int i = 0; i < codes.size(); i += 100) {
        // 250 entries make blocks of 100, 100 and 50.
        const int n = std::min(100, int(codes.size()) - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (int k = i; k < i + n; ++k) {
            // Codes are padded to the two bytes that the codespace range declares: 26 becomes
            // 001A. The text follows as UTF-16 units, so one code can stand for several
            // characters.
            out += '<' + QByteArray::number(codes[k], 16).rightJustified(4, '0').toUpper() + "> <";
            for (const QChar c : entries.value(codes[k]))
                out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

QByteArray PdfTextMap::mend(const QByteArray &pdf, const DrawnText &drawn)
{
    const QHash<QByteArray, FaceText> faces = facesOf(drawn);
    // Qt's Type0 fonts: /BaseFont /Name … /ToUnicode N 0 R in one dictionary.
    static const QRegularExpression font(
        QStringLiteral("/Subtype /Type0\\s*/BaseFont /([^\\s/]+)[^>]*?/ToUnicode (\\d+) 0 R"));
    QList<Edit> edits;
    // Latin-1 turns each byte into one character, so match positions in this string are also byte
    // offsets in the PDF.
    const QString text = QString::fromLatin1(pdf);
    for (auto f = font.globalMatch(text); f.hasNext();) {
        const auto m = f.next();
        const auto face = faces.constFind(m.captured(1).toLatin1());
        if (face == faces.constEnd())
            continue;
        // The map's stream: N 0 obj << /Length L >> stream … endstream, written plain.
        const QByteArray head = "\n" + m.captured(2).toLatin1() + " 0 obj\n";
        const qsizetype object = pdf.indexOf(head);
        if (object < 0)
            continue;
        // \G ties the match to the given offset, so the stream must open right after the object's
        // header and not somewhere further on.
        static const QRegularExpression stream(QStringLiteral("\\G<< /Length (\\d+) >>\nstream\n"));
        const auto s = stream.match(text, object + head.size());
        if (!s.hasMatch())
            continue;
        const qsizetype dataFrom = s.capturedEnd(0);
        const qsizetype dataTo = dataFrom + s.captured(1).toLongLong();
        // The declared length is believed only if endstream follows the data at that point.
        if (dataTo > pdf.size() || !pdf.mid(dataTo).startsWith("\nendstream"))
            continue;
        QByteArray map;
        if (!remapped(pdf.mid(dataFrom, dataTo - dataFrom), *face, &map))
            continue;
        // The dictionary goes together with the data, since its /Length must agree with the new
        // map. The object's header lies before the edit, so an edit does not move its own object.
        edits.append({object + head.size(), dataTo,
                      "<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map});
    }
    if (edits.isEmpty())
        return pdf;

    // The cross-reference table and its offset follow the objects that moved.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    // Without a plain cross-reference table the offsets could not be corrected, so the PDF is
    // returned unedited.
    if (xref < 0 || start < xref)
        return pdf;
    // Edits come in the order of the font dictionaries, but the copying below runs once through
    // the file from front to back.
    std::sort(edits.begin(), edits.end(),
              [](const Edit &a, const Edit &b) { return a.from < b.from; });
    const auto moved = [&](qsizetype offset) {
        qsizetype shift = 0;
        // Only edits that end at or before the offset count. If bytes 100 to 150 give way to 80
        // new ones, offset 200 becomes 230 and offset 90 stays.
        for (const Edit &e : edits)
            if (e.to <= offset)
                shift += e.bytes.size() - (e.to - e.from);
        return offset + shift;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype at = 0;
    for (const Edit &e : edits) {
        // Copies the untouched bytes between the previous edit and this one.
        out += pdf.mid(at, e.from - at);
        out += e.bytes;
        at = e.to;
    }
    out += pdf.mid(at, xref + 1 - at);
    // "xref", the subsection's line, then one 20-byte entry per object.
    QList<QByteArray> lines = pdf.mid(xref + 1, start - xref - 1).split('\n');
    for (QByteArray &line : lines) {
        // An entry in use is a ten-digit offset, a five-digit generation and "n". Free entries,
        // marked "f", and the subsection's line do not match and stay as they are.
        if (line.size() >= 18 && line.at(10) == ' ' && line.endsWith(" n ")) {
            const qsizetype offset = line.left(10).toLongLong();
            // Padding to ten digits keeps the entry's length fixed, as readers find entries by
            // counting bytes.
            line = QByteArray::number(moved(offset)).rightJustified(10, '0') + line.mid(10);
        }
    }
    out += lines.join('\n');
    // The table itself has moved too. Its offset is that of the "xref" word, one past the newline
    // that was searched for.
    out += "startxref\n" + QByteArray::number(moved(xref + 1)) + " \n%%EOF\n";
    return out;
}
