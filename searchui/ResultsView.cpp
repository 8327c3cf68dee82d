/*
 * Keeps QTreeView's own layout from pulling in further pages, by holding the model's fetching
 * during that call.
 */
#include "searchui/ResultsView.h"

#include "searchui/SearchResultModel.h"

ResultsView::ResultsView(SearchResultModel *model, QWidget *parent)
    : QTreeView(parent), results(model)
{
    setModel(model);
}

void ResultsView::doItemsLayout()
{
    const SearchResultModel::FetchHold hold(results);
    QTreeView::doItemsLayout();
}
