#include "LumoMainWindow.h"

#include "LumoWidget.h"

LumoMainWindow::LumoMainWindow(QWidget *parent, const char *name) : QMainWindow(parent)
{
    setObjectName(QLatin1String(name));
    browser = new LumoWidget(this, "Lumo Widget");
    browser->initialize();
    setCentralWidget(browser);
}

void LumoMainWindow::bookmarkChanged(BookmarkList)
{
}
