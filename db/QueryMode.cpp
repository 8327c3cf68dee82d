/*
 * Holds one flag for the whole process, off at start.
 */
#include "db/QueryMode.h"

namespace {
bool literalMode = false;
}

bool QueryMode::literal()
{
    return literalMode;
}

void QueryMode::setLiteral(bool on)
{
    literalMode = on;
}
