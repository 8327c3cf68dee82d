#pragma once

#include "prosody/CharMark.h"
#include "prosody/Tone.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class CilinRhymes;
class TuneTable;
struct ShownPoem;
struct Tune;

// A 词 checked against its tune (TuneTable). The form is the one whose run lengths the 词
// has (of two with the same lengths, the one whose tones it keeps best: 满江红 平韵 or 仄韵).
// A slot that holds one tone in at least 95 % of the form's 词 marks a departure (▲) where
// the 词 puts the other tone; between 80 and 95 % the share goes to the character's tip
// alone. The rhymes are marked (◎, their 部 of 词林正韵 as the tip), and a rhyme that
// shares no 部 with any other rhyme of its 韵段 is named ("第5句失韵"; of a 韵段 of two, the
// later). A 失调名 whose runs equal a form of one tune or a few (three at most) is named
// after them ("句式同《菩萨蛮》").
struct TuneCheck
{
    Q_DECLARE_TR_FUNCTIONS(TuneCheck)

public:
    enum class Verdict {
        None, // not a 词, no tune named, or a tune not in the table
        Fits, // 合谱（菩萨蛮 正体）
        Departs, // 与《菩萨蛮》正体不合：…
        NoForm, // 此词与本调各体句式皆不合
        SameShape, // a 失调名: 句式同《…》
    };
    // What the check says of one character: the tone its slot asks for (level, oblique, or
    // unknown for a free slot), the share of the form's 词 that put that tone there, and
    // whether the slot is firm (at least 95 %); whether it rhymes, and its 部.
    struct Slot
    {
        int offset = 0; // in the poem's text, as CharMark::offset
        char32_t character = 0;
        int run = 0; // from 0
        int index = 0; // within the run, from 0
        Tone wanted = Tone::Unknown;
        double share = 0;
        bool firm = false;
        bool rhyme = false;
        QStringList parts;
    };

    Verdict verdict = Verdict::None;
    QString tune;
    int form = -1; // in the tune's forms; -1 when none fits
    int formCount = 0; // the form's 词
    int tuneCount = 0; // the tune's 词
    QStringList sameShape; // the tunes a 失调名 has the runs of
    QStringList findings; // the departures and the rhymes lost, in order
    QList<int> findingOffsets; // where each finding's character stands, as CharMark::offset
    QList<Slot> characters; // every character of the 词 when a form fits, in order

    // The tone each Han character of `text`'s clauses (PoemText::hanClauses, in order) must
    // have: the wanted tone at a firm slot, Tone::Both elsewhere; empty when no form fits.
    QList<Tone> firmTones(const QString &text) const;

    // The tune the poem on show carries: its 词牌 line (a 宋 or 五代 词), or for 纳兰's the
    // name before the title's ·; empty for a 诗 and for 元曲, whose 曲牌 stay unmarked.
    static QString tuneOf(const ShownPoem &poem);
    // The poem on show, against the committed tables; `marks` (PoemProsody's) take the
    // rhymes, the departures and the slots' notes.
    static TuneCheck of(const ShownPoem &poem, QList<CharMark> &marks);
    static TuneCheck of(const QString &tuneName, const QString &text, QList<CharMark> &marks,
                        const TuneTable &table, const CilinRhymes &rhymes);

    // The line under the poem: "合谱（菩萨蛮 正体）", "与《菩萨蛮》正体不合：第3句第2字应仄（本调
    // 590首中96%用仄）", "此词与本调各体句式皆不合", "句式同《菩萨蛮》"; empty for None.
    QString text() const;
    // The line's tip: the form's pattern and rhyme class.
    QString tip() const;
    QString formName() const;

    QString pattern; // the chosen form's, in 中平仄
    QString rhymeClass;
};
