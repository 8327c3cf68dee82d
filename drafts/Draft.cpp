/*
 * Takes the clause from DraftStore, so one rule serves both.
 */
#include "drafts/Draft.h"

#include "db/DraftStore.h"

QString Draft::firstClause() const
{
    return DraftStore::firstClause(text);
}
