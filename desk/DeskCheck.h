#pragma once

#include "desk/DeskText.h"
#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"
#include "tunes/TuneCheck.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class ToneTable;
class TuneTable;
class RhymeBook;
struct Tune;

// The writing desk's check of a typed text: the page's own (PoemProsody with VerseChecker
// for a 诗, TuneCheck for a 词) on the text as DeskText reads it, against the rhyme book
// chosen.
//
// The kind: 近体诗, a 词 of a tune, or 自动, which reads a text of regulated shape as 近体诗;
// else a text whose runs are those of a form of one or more tunes as a 词 of the tune with
// the most 词 among them, naming the others ("句式亦同《…》"); else as 古体, with the marks
// alone. A 词 without its tune named is read as 自动 reads it.
//
// The rhyme book: 平水韵 by default for a 诗, 词林正韵 for a 词, or 中华新韵 (its tones the
// modern ones, its 14 韵 by the modern finals) for either; any book for either kind.
//
// The verdict is the page's line ("合律 · …", "合律（…） · …", "合谱（调名 正体）", "不合…"),
// and each departure comes with the place of its character in the typed text.
class DeskCheck
{
    Q_DECLARE_TR_FUNCTIONS(DeskCheck)

public:
    enum class Kind { Auto, Shi, Ci };
    enum class RhymeBook { Pingshui, Cilin, Xinyun };
    // What the text was read as.
    enum class Reading {
        Empty, // no Han character
        Regulated, // 近体诗: 4 or 8 clauses of 5 or 7 characters
        NotRegulated, // 近体诗 asked for, not of its shape
        Ancient, // 古体: 自动, neither regulated nor of a tune's shape
        Ci, // a 词 against its tune
    };

    struct Options
    {
        Kind kind = Kind::Auto;
        // Kind::Ci: the tune by any of its names; empty: the tune the runs fit.
        QString tune;
        // Else the kind's default book.
        bool bookChosen = false;
        RhymeBook book = RhymeBook::Pingshui;
    };
    // One departure, at its character: in the typed text, in UTF-16 units; for a 诗 its
    // clause and its place in it, from 0 (else -1).
    struct Finding
    {
        QString text;
        int offset = -1;
        int clause = -1;
        int index = -1;
    };
    // Nothing checked: an empty text.
    DeskCheck() : desk(QString()) { }
    static DeskCheck of(const QString &typed, const Options &options);
    static DeskCheck of(const QString &typed, const Options &options, const TuneTable &tunes);

    static RhymeBook defaultBook(bool ci) { return ci ? RhymeBook::Cilin : RhymeBook::Pingshui; }
    // 平水韵, 词林正韵, 中华新韵.
    static QString bookName(RhymeBook book);
    // 自动, 近体诗, 词.
    static QString kindName(Kind kind);

    Reading reading() const { return readAs; }
    bool isCi() const { return readAs == Reading::Ci; }
    // The book the text was checked against.
    RhymeBook book() const { return usedBook; }
    // The readings and the groups of that book, for a character's tip.
    const ToneTable &tones() const { return *toneTable; }
    const ::RhymeBook &groups() const { return *groupBook; }

    // The verdict's line, and its tip (a 词's form and pattern, a 古绝's departures).
    QString verdict() const { return line; }
    QString tip() const { return lineTip; }
    // Every Han character of the part read, with its tone, rhyme and departure.
    const QList<CharMark> &marks() const { return all; }
    const QList<Finding> &departures() const { return found; }
    const FormCheck &formCheck() const { return form; }
    const TuneCheck &tuneCheck() const { return tuned; }
    // The tune a 词 was checked against, and the others of its runs (自动).
    QString tune() const { return tuned.tune; }
    QStringList alsoTunes() const { return others; }
    // The text as read: the part read of a long paste, which stopped() says.
    const DeskText &text() const { return desk; }
    bool stopped() const { return desk.stopped(); }

private:
    explicit DeskCheck(const QString &typed) : desk(typed) { }
    void checkShi(bool asked);
    void checkCi(const QString &tuneName, const TuneTable &tunes);
    void chooseTables(bool ci, const Options &options);
    // A 词 of no form of its tune: where its runs leave the nearest one.
    void nearestForm(const Tune &tune);

    DeskText desk;
    Reading readAs = Reading::Empty;
    RhymeBook usedBook = RhymeBook::Pingshui;
    const ToneTable *toneTable = nullptr;
    const ::RhymeBook *groupBook = nullptr;
    QString line;
    QString lineTip;
    QList<CharMark> all;
    QList<Finding> found;
    FormCheck form;
    TuneCheck tuned;
    QStringList others;
};
