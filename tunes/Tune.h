#pragma once

#include "tunes/TuneForm.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// A tune (词牌) as the collection's 词 give it: its name (the commonest the package uses),
// its other names (those the package joins by ・ and the 又名 of the hand table), how many
// 词 it has, the tunes whose main form is the same (句式同), and its forms, the main form
// (正体) first.
struct Tune
{
    Q_DECLARE_TR_FUNCTIONS(Tune)

public:
    QString name;
    QStringList otherNames;
    int count = 0;
    QStringList sameShape;
    QList<TuneForm> forms;

    // 正体 for the first form, 又一体, 又二体… for the others.
    static QString formName(int index)
    {
        static const QString numerals = QStringLiteral("一二三四五六七八九十");
        if (index <= 0)
            return tr("正体");
        return index <= 10 ? tr("又%1体").arg(numerals.at(index - 1)) : tr("又%1体").arg(index);
    }
};
