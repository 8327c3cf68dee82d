#pragma once

#include "pinyin/PinyinChoice.h"

#include <QCoreApplication>
#include <QString>

// What a reader is told of a character's pinyin: the 律读 ("律读：此处应平，今读 kàn"), the
// word that chose it, a rhyme's 叶音 ("叶音：押下平六麻时旧读 xiá") and every reading of a 多音
// character. Empty when there is nothing
// to tell.
class PinyinTip
{
    Q_DECLARE_TR_FUNCTIONS(PinyinTip)

public:
    static QString of(const PinyinChoice &choice);
};
