#pragma once

// One action of the reader: a command, from the start of its slot until it returns. When
// one statement of the action goes unanswered (the server gone, frozen or holding a lock
// too long), the rest of the action fails at once instead of waiting again, and the
// action knows that it failed: a failed query is not an empty answer.
//
// Actions nest: one begun while another runs joins it. Outside an action every statement
// stands alone (the importer, a test's own set-up). Per thread.
class SqlAction
{
public:
    SqlAction();
    ~SqlAction();
    SqlAction(const SqlAction &) = delete;
    SqlAction &operator=(const SqlAction &) = delete;

    // Whether this one began the running action (it was not joined to an outer one).
    bool outermost() const { return outer; }

    static bool running();
    // Whether every statement of the running action so far was answered; true outside one.
    static bool answered();
    // Whether any statement of the running action was answered.
    static bool anyAnswered();
    // Sql::run's report of each statement: answered, or unanswered (then the rest of the
    // running action is not sent).
    static void heard();
    static void giveUp();

private:
    bool outer;
};
