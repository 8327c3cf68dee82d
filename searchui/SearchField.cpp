/*
 * A line edit that passes some keys on: Ctrl+U to the window's shortcuts, a plain Down to the
 * listener of resultsWanted(). setAvailable() changes the enabled state, placeholder and tool tip
 * together, so they agree.
 */
#include "searchui/SearchField.h"

#include "search/PoemSearch.h"

#include <QKeyEvent>

SearchField::SearchField(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("search"));
    // A long paste is cut as the search would cut it.
    setMaxLength(PoemSearch::maxQueryLength);
    setClearButtonEnabled(true);
    const int em = fontMetrics().horizontalAdvance(QChar(0x6C34));
    setMinimumWidth(em * 12);
    setMaximumWidth(em * 30);
    setAvailable(true);
}

void SearchField::setAvailable(bool available, const QString &reason, const QString &detail)
{
    setEnabled(available);
    setPlaceholderText(available ? tr("搜索诗句、标题或作者") : reason);
    setToolTip(
        available ? tr(
            "在全部作品的标题、作者和正文中搜索（Ctrl+F），简繁皆可；按 Enter 搜索，按 Esc 清除")
                  : detail);
}

bool SearchField::event(QEvent *event)
{
    // Qt sends this event first to ask whether the focused widget wants the key for itself.
    // Ignored here and kept from QLineEdit, which would claim it, Ctrl+U can then match a
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_U)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void SearchField::keyPressEvent(QKeyEvent *event)
{
    // In an empty field Escape goes on to QLineEdit.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        emit resultsWanted();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
