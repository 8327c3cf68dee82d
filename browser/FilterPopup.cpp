#include "browser/FilterPopup.h"

#include "browser/ListFilter.h"
#include "browser/PopupPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

FilterPopup::FilterPopup(QComboBox *owner)
    : QFrame(owner, Qt::Popup), box(owner), narrowed(new ListFilter(this)), label(new QLabel(this)),
      list(new QListView(this))
{
    setObjectName(QStringLiteral("filterPopup"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    label->setObjectName(QStringLiteral("filterText"));
    label->setContentsMargins(4, 2, 4, 2);
    list->setObjectName(QStringLiteral("filterList"));
    list->setModel(narrowed);
    // All rows as high as the first: 9,800 names are laid out without measuring each.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAttribute(Qt::WA_InputMethodEnabled);
    // As short as one or two rows, which a scroll area is not by default.
    list->setMinimumHeight(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addWidget(list);
    setFocusProxy(list);

    // Typed text reaches the list, its own open popup, or this one; Chinese arrives as
    // input-method commits, which a list that cannot be edited does not ask for otherwise.
    box->setAttribute(Qt::WA_InputMethodEnabled);
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
    list->installEventFilter(this);
    connect(list, &QAbstractItemView::clicked, this, &FilterPopup::choose);
}

bool FilterPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return takeKey(watched, static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::InputMethod) {
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (input->commitString().isEmpty())
            return false;
        type(input->commitString());
        input->accept();
        return true;
    }
    return false;
}

bool FilterPopup::takeKey(QObject *watched, QKeyEvent *event)
{
    // Keys with Ctrl, Alt or Meta stay shortcuts and the list's own (Alt+Down opens it).
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (held != Qt::NoModifier)
        return false;
    const bool open = isVisible();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (open)
            hide();
        return open;
    case Qt::Key_Backspace:
        if (open)
            erase();
        return open;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (open)
            choose(list->currentIndex());
        return open;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Closed, they move through the whole list; open, through the narrowed one.
        if (!open || watched == list)
            return false;
        QApplication::sendEvent(list, event);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty()
        || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
        return false;
    // A space before any text still opens the whole list.
    if (text.trimmed().isEmpty() && narrowed->text().isEmpty())
        return open;
    type(text);
    return true;
}

void FilterPopup::type(const QString &characters)
{
    if (box->view()->isVisible())
        box->hidePopup();
    if (narrowed->sourceModel() != box->model())
        narrowed->setSourceModel(box->model());
    narrowed->type(characters);
    refresh();
}

void FilterPopup::erase()
{
    narrowed->erase();
    refresh();
}

void FilterPopup::refresh()
{
    label->setText(tr("筛选：%1（%2项）").arg(narrowed->text()).arg(narrowed->rowCount()));
    // The first match is the one Enter takes; with no text left, the list's current entry.
    const int row = narrowed->text().isEmpty() ? narrowed->row(box->currentIndex()) : 0;
    list->setCurrentIndex(narrowed->index(row, 0));
    list->scrollTo(list->currentIndex());
    if (!isVisible()) {
        setFont(box->font());
        place();
        show();
        list->setFocus(Qt::PopupFocusReason);
    } else {
        place();
    }
}

// Below the list as wide as it, as many rows high as its own popup would be; above it
// when the screen has no room below.
void FilterPopup::place()
{
    const int rows = std::clamp(narrowed->rowCount(), 1, box->maxVisibleItems());
    const int rowHeight =
        narrowed->rowCount() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
    const int height =
        label->sizeHint().height() + rows * rowHeight + 2 * list->frameWidth() + 2 * frameWidth();
    const QRect screen = box->screen()->availableGeometry();
    const QPoint top = box->mapToGlobal(QPoint(0, 0));
    QPoint at(top.x(), top.y() + box->height());
    if (at.y() + height > screen.bottom() && top.y() - height >= screen.top())
        at.setY(top.y() - height);
    // Within the window, as the list's own popup is; the list scrolls.
    const QWidget *window = box->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    setGeometry(PopupPlacement::within(QRect(at, QSize(box->width(), height)), area));
}

void FilterPopup::choose(const QModelIndex &index)
{
    const int position = narrowed->position(index.row());
    hide();
    if (position < 0)
        return;
    // As the list's own popup does it.
    box->setCurrentIndex(position);
    emit box->activated(position);
    emit box->textActivated(box->itemText(position));
}

void FilterPopup::hideEvent(QHideEvent *event)
{
    // Let go of the list while closed, so that refilling it costs nothing here.
    narrowed->clear();
    narrowed->setSourceModel(nullptr);
    QFrame::hideEvent(event);
}
