#pragma once

#include <QTreeView>

class SearchResultModel;

// The results' list. Qt's tree view fetches more rows whenever it lays itself out (when it
// is shown, resized or its first row made current), so a view that shows 35 rows would
// read a second page before it paints the first. Here only a view that has its last row in
// sight, or is scrolled to its end, asks for more.
class ResultsView : public QTreeView
{
public:
    ResultsView(SearchResultModel *model, QWidget *parent = nullptr);

    void doItemsLayout() override;

private:
    SearchResultModel *results;
};
