#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QMenu;
class ReaderCore;

// 选本(&A): the anthologies (唐诗三百首 in each file, 千家诗, 宋词三百首, 水墨唐诗), then the
// school grades the collection's tags name, in school order, as the reader's core reads
// them; read again each time the menu opens, so that an import shows at once. Choosing one
// hands its poems, in its own order, to the window's results.
class SelectionMenu : public QObject
{
    Q_OBJECT

public:
    // `core` is null without a database: the menu says there is nothing to choose.
    SelectionMenu(QMenu *menu, ReaderCore *core, QObject *parent = nullptr);

    // Reads the lists and fills the menu with them.
    void fill();

signals:
    void chosen(const QString &name, const QList<int> &ids);

private:
    QMenu *menu;
    ReaderCore *core;
};
