#include "LumoWidget.h"

LumoWidget::LumoWidget(QWidget *parent, const char *name) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
}

LumoWidget::~LumoWidget() = default;

void LumoWidget::initialize() {}
void LumoWidget::recordNumberChosen(int) {}
void LumoWidget::deleteBookmarks(const BookmarkList &) {}
QString LumoWidget::exportText() { return {}; }
QString LumoWidget::writeExport(const QString &) { return {}; }
QString LumoWidget::decodeUtf8(const char *b) { return QString::fromUtf8(b); }
void LumoWidget::dynastyActivated(int) {}
void LumoWidget::poetActivated(int) {}
void LumoWidget::poemActivated(int) {}
void LumoWidget::changeFont(QFont) {}
void LumoWidget::educe() {}
void LumoWidget::loadHistory() {}
void LumoWidget::addHistory() {}
void LumoWidget::history() {}
void LumoWidget::historyPrev() {}
void LumoWidget::historyNext() {}
void LumoWidget::clearHistory() {}
void LumoWidget::record() {}
void LumoWidget::recordFirst() {}
void LumoWidget::recordPrev() {}
void LumoWidget::recordNext() {}
void LumoWidget::recordLast() {}
void LumoWidget::recordRandom() {}
void LumoWidget::recordNumber() {}
void LumoWidget::bookmark() {}
void LumoWidget::addBookmark() {}
void LumoWidget::modifyBookmark() {}
void LumoWidget::clearBookmark() {}
void LumoWidget::selectBookmark(Bookmark) {}
