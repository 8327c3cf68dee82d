#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;

// 使用说明: the reader's manual (docs/manual.md, compiled into the program) as the
// Markdown reads, with its pictures. One window, opened again where it was left.
class ManualDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ManualDialog(QWidget *parent = nullptr);

    // Where the manual is compiled in.
    static QString source();
    QTextBrowser *browser() const { return view; }

private:
    void follow(const QUrl &link);
    void fitPictures();

    QTextBrowser *view;
};
