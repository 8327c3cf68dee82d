#pragma once

#include <QFrame>

class QAction;
class QLabel;
class QPushButton;

// A panel over the browser that says why there is nothing to read: the collection is
// empty (with the import command as a button), or the database is not connected.
// It follows the widget it covers and shows only while there is something to say.
class EmptyNotice : public QFrame
{
    Q_OBJECT

public:
    EmptyNotice(QWidget *parent, QAction *import);

    // Centred over `covered`, which is a child of the same parent, whenever it moves.
    void cover(QWidget *covered);
    void showEmpty();
    // Shown while the collection holds no poem: nothing to read yet, and the import.
    void showCount(int poems);
    void showUnconnected();

    QString text() const;
    QPushButton *button() const { return importButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *covered = nullptr;
    QLabel *label = nullptr;
    QPushButton *importButton = nullptr;
};
