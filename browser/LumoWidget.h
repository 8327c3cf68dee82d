#pragma once

#include "browser/BookmarkList.h"
#include "db/Catalogue.h"
#include "db/PoemKey.h"

#include <QDateTime>
#include <QFont>
#include <QRandomGenerator>
#include <QString>
#include <QWidget>

class CatalogueList;
class QComboBox;
class QGridLayout;
class QSplitter;
class TextPane;

// The browser: three lists (dynasty, poet, poem) over three panes (poem, notes,
// biography). Every reading operation is a slot; everything it finds out is a signal.
class LumoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LumoWidget(QWidget *parent = nullptr, const char *name = nullptr);
    ~LumoWidget() override;

    void initialize();
    // Whether the database opened when the widget was made.
    bool isConnected() const { return connected; }

    // What the slots that ask the user do once they have the answer, so that they can
    // also be driven without a modal dialog.
    void recordNumberChosen(int number);
    void deleteBookmarks(const BookmarkList &checked);
    QString exportText();
    // Writes the export file; an empty string on success, else the reason.
    static QString writeExport(const QString &fileName, const QString &text);

    static QString decodeUtf8(const char *bytes);

public slots:
    void dynastyActivated(int index);
    void poetActivated(int index);
    void poemActivated(int index);
    void changeFont(QFont font);
    void educe();
    void loadHistory();
    void addHistory();
    void history();
    void historyPrev();
    void historyNext();
    void clearHistory();
    void record();
    void recordFirst();
    void recordPrev();
    void recordNext();
    void recordLast();
    void recordRandom();
    void recordNumber();
    void bookmark();
    void addBookmark();
    void modifyBookmark();
    void clearBookmark();
    void selectBookmark(Bookmark bm);

signals:
    void poemCount(int count);
    void poetCount(QString poet, int count);
    void poemIndex(int index);
    void historyPrevEnabled(bool enable);
    void historyNextEnabled(bool enable);
    void recordFirstEnabled(bool enable);
    void recordPrevEnabled(bool enable);
    void recordNextEnabled(bool enable);
    void recordLastEnabled(bool enable);
    void bookmarkChanged(BookmarkList bml);

private:
    void showPoem();
    void selectDynasty(int index);
    void selectPoet(int index);
    void selectPoem(int index);
    // The Poem key of the entries selected in the three lists.
    PoemKey selectedKey();
    void setWanted(const PoemKey &key);
    void showKey(const PoemKey &key);
    void loadDynasties();
    void loadPoets();
    void loadPoems();
    void loadPoetText();
    void loadPoemText();
    void countPoems();
    void countPoetPoems();
    void queryPoemId();
    void takeTarget(int id, const PoemKey &key);
    void takeHistoryEntry(int id, const PoemKey &key, const QDateTime &time);
    void setHistoryNone();

    QGridLayout *gridLayout = nullptr;
    QSplitter *hSplitter = nullptr;
    QSplitter *vSplitter = nullptr;
    QComboBox *dynastyBox = nullptr;
    QComboBox *poetBox = nullptr;
    QComboBox *poemBox = nullptr;
    TextPane *poemEdit = nullptr;
    TextPane *memoEdit = nullptr;
    TextPane *poetEdit = nullptr;
    QString dynastyNo;
    QString poetNo;
    QString poemNo;
    bool connected = false;
    CatalogueList *dynastyList = nullptr;
    CatalogueList *poetList = nullptr;
    CatalogueList *poemList = nullptr;
    int dynastyPos = -1;
    int poetPos = -1;
    int poemPos = -1;
    int poemTotal = 0;
    int poetPoemTotal = 0;
    int poemId = 0;
    int minPoemId = 0;
    int maxPoemId = 0;
    int historyId = -1;
    int minHistoryId = -1;
    int maxHistoryId = -1;
    QDateTime historyTime;
    bool fromUser = false;
    BookmarkList bookmarks;

    // Seeded per run; LUMO_RANDOM_SEED makes the sequence reproducible.
    QRandomGenerator random;

    // The reading tables change only by an import, which leaves a new version stamp: the
    // lists are refilled only when it or their parent codes changed.
    Catalogue catalogue;
};
