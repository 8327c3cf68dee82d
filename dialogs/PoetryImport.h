#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The reader's import of the chinese-poetry collection: asks where the package is (a
// folder, or npm fetches it), then runs lumo-import with its progress in a dialog that can
// cancel it. Every failure and a cancel end in a message that says why; the database is
// then as it was.
class PoetryImport
{
    Q_DECLARE_TR_FUNCTIONS(PoetryImport)

public:
    // True when a collection was imported.
    static bool run(QWidget *parent);

    // The steps, for a caller that knows the package already.
    static QString fetch(QWidget *parent, QString *folder);
    static QString import(QWidget *parent, const QString &folder);

private:
    static QString stageLabel(int stage, const QString &name);
};
