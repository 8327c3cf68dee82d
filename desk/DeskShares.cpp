#include "desk/DeskShares.h"

// The shares come with prosody's FormShares and RhymeShares: each function below is then
// one call of FormShares::standard().tip() and RhymeShares::standard().commonest().

bool DeskShares::available()
{
    return false;
}

QString DeskShares::slotTip(const FormCheck &, int, int)
{
    return {};
}

QStringList DeskShares::commonest(const QString &, int)
{
    return {};
}
