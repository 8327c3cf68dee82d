#pragma once

#include <QTextEdit>

// One of the browser's three text panes. It takes rich text, but a text comes from the
// data and must not reach outside it: no image, style sheet or other resource that a text
// names is ever loaded, from a local file or anywhere else.
class TextPane : public QTextEdit
{
    Q_OBJECT

public:
    explicit TextPane(QWidget *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
