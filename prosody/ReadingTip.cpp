/*
 * Builds the tip that explains a character's tone: a line for each of its readings, then the
 * reason for the tone. of() asks kept() whether a reading counts in this clause and marks the
 * others as not taken. why() words the mark's source, and turns to restrictedOutside() when a word
 * rule ruled readings out rather than in. The tone is taken from the mark as given, never worked
 * out again here.
 */
#include "prosody/ReadingTip.h"

#include "prosody/RhymeBook.h"

#include <QStringList>

namespace {

QString toneName(Tone t)
{
    return t == Tone::Level  ? ReadingTip::tr("平声")
        : t == Tone::Oblique ? ReadingTip::tr("仄声")
        : t == Tone::Both    ? ReadingTip::tr("可平可仄")
                             : ReadingTip::tr("声调不明");
}

QString quoted(const QStringList &words)
{
    QStringList q;
    for (const QString &w : words)
        q << ReadingTip::tr("“%1”").arg(w);
    return q.join(ReadingTip::tr("、"));
}

QString charactersOf(const QList<char32_t> &forms)
{
    QStringList s;
    for (const char32_t c : forms)
        s << QString::fromUcs4(&c, 1);
    return s.join(ReadingTip::tr("、"));
}

// How a row's reading is named: by its 反切 ("人者切"), or a modern reading by its syllable.
QString spelled(const CharMark &mark, const WordReading &row)
{
    if (!row.fanqie.isEmpty())
        return ReadingTip::tr("%1切").arg(row.fanqie);
    // The first reading the row covers gives the name; with none it is empty.
    for (const Reading &r : mark.readings)
        if (row.covers(r))
            return r.position;
    return QString();
}

// A reading counts when a row covering it names the word the clause has. Failing that, it counts
// only if no row covers it and the clause has no such word.
bool kept(const CharMark &mark, const Reading &r)
{
    bool restricted = false;
    for (const WordReading &row : mark.wordRows)
        if (row.covers(r)) {
            if (!mark.word.isEmpty() && row.named() && row.heldText() == mark.word)
                return true;
            // The search goes on, since a later row may cover the same reading for the very word
            // the clause has.
            restricted = true;
        }
    // In a word, the readings it does not name are left too.
    return !restricted && mark.word.isEmpty();
}

// "人者切只用于“般若”、“蘭若”": each reading kept to words that the clause does not have.
QString restrictedOutside(const CharMark &mark)
{
    // Three lists kept in step: index i is one spelling, its words, and whether it is also kept to
    // the clause's end without a word. Rows spelled alike share an entry, so a spelling is named
    // once.
    QStringList fanqie;
    QList<QStringList> words;
    QList<bool> atEnd;
    for (const WordReading &row : mark.wordRows) {
        qsizetype i = fanqie.indexOf(spelled(mark, row));
        if (i < 0) {
            fanqie << spelled(mark, row);
            words << QStringList();
            atEnd << false;
            i = fanqie.size() - 1;
        }
        if (!row.word.isEmpty())
            words[i] << (row.clauseEnd ? ReadingTip::tr("句末的%1").arg(quoted({row.wordText()}))
                                       : quoted({row.wordText()}));
        else if (row.clauseEnd)
            atEnd[i] = true;
    }
    QStringList parts;
    // The clause-end flag is tested first, then the words; a spelling with neither is worded as
    // kept to names.
    for (qsizetype i = 0; i < fanqie.size(); ++i)
        parts << (atEnd.at(i) ? ReadingTip::tr("%1只用于句末").arg(fanqie.at(i))
                      : words.at(i).isEmpty()
                      ? ReadingTip::tr("%1只用于专名").arg(fanqie.at(i))
                      : ReadingTip::tr("%1只用于%2")
                            .arg(fanqie.at(i), words.at(i).join(ReadingTip::tr("、"))));
    return parts.join(ReadingTip::tr("，"));
}

} // namespace

QString ReadingTip::line(const Reading &reading, const RhymeBook &book)
{
    QStringList parts;
    // A position in Han characters is not shown; only one that starts with a Latin letter stands
    // in for the missing 反切.
    if (!reading.fanqie.isEmpty())
        parts << tr("%1切").arg(reading.fanqie);
    else if (!reading.position.isEmpty() && reading.position.at(0).script() == QChar::Script_Latin)
        parts << reading.position; // a modern reading (中华新韵's): its syllable
    parts << tr("%1声").arg(reading.tone);
    const QString group = book.groupOf(reading.heading);
    if (!group.isEmpty())
        parts << group;
    // A reading the 廣韻 gives elsewhere says so, for the reader to weigh it.
    if (reading.origin == Reading::Origin::Gloss)
        parts << tr("据注文又音");
    else if (reading.origin == Reading::Origin::Hand)
        parts << tr("据唐音补");
    return parts.join(tr(" · "));
}

QString ReadingTip::why(const CharMark &mark)
{
    const QString tone = toneName(mark.tone);
    switch (mark.source) {
    case CharMark::Source::Readings:
        return mark.tone == Tone::Both ? tr("平仄两读，可平可仄") : tr("依其读音，%1").arg(tone);
    // The forms are joined before quoting, so several share one pair of quotation marks.
    case CharMark::Source::LinkedForm:
        return tr("本字无读音，依其异体%1的读音，%2").arg(quoted({charactersOf(mark.forms)}), tone);
    case CharMark::Source::WordRule: {
        // The same test as in kept(), so the row named here is one whose readings are shown as
        // taken. A matching row without a word of its own is a clause-end rule and is worded so.
        for (const WordReading &row : mark.wordRows)
            if (!mark.word.isEmpty() && row.named() && row.heldText() == mark.word)
                return row.word.isEmpty()
                    ? tr("在句末读%1，%2").arg(spelled(mark, row), tone)
                    : tr("在%1中读%2，%3").arg(quoted({mark.word}), spelled(mark, row), tone);
        // No row fits the clause's word, so the tone comes from leaving the restricted readings
        // out, and the reason names those.
        return tr("%1，此处不取，%2").arg(restrictedOutside(mark), tone);
    }
    case CharMark::Source::Strains:
        return tr("无读音，依本诗平仄谱，%1").arg(tone);
    case CharMark::Source::Slot:
        return tr("平仄两读，依所合格式此处为%1").arg(tone);
    case CharMark::Source::None:
        break;
    }
    return tr("无读音，声调不明");
}

QString ReadingTip::of(const CharMark &mark, const RhymeBook &book)
{
    QStringList lines;
    for (const Reading &r : mark.readings)
        lines << (kept(mark, r) ? line(r, book) : tr("%1（此处不取）").arg(line(r, book)));
    // Added whatever the readings, so a mark without any still gets a tip of one line.
    lines << why(mark);
    return lines.join(QLatin1Char('\n'));
}
