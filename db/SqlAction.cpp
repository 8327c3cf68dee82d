/*
 * Keeps per-thread flags on whether the server answered during the current action. Nested actions
 * share the flags of the outermost, which clears them at both ends; heard() and giveUp() outside
 * an action change nothing.
 */
#include "db/SqlAction.h"

namespace {

thread_local int depth = 0;
thread_local bool unanswered = false;
thread_local bool someAnswered = false;

} // namespace

SqlAction::SqlAction() : outer(depth == 0)
{
    if (outer) {
        unanswered = false;
        someAnswered = false;
    }
    ++depth;
}

SqlAction::~SqlAction()
{
    --depth;
    if (outer) {
        unanswered = false;
        someAnswered = false;
    }
}

bool SqlAction::running()
{
    return depth > 0;
}

bool SqlAction::answered()
{
    return !unanswered;
}

bool SqlAction::anyAnswered()
{
    return someAnswered;
}

void SqlAction::heard()
{
    if (depth > 0)
        someAnswered = true;
}

void SqlAction::giveUp()
{
    if (depth > 0)
        unanswered = true;
}
