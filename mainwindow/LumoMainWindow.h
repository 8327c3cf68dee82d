#pragma once

#include "BookmarkList.h"

#include <QMainWindow>

class LumoWidget;

class LumoMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit LumoMainWindow(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    void bookmarkChanged(BookmarkList bml);

private:
    LumoWidget *browser = nullptr;
};
