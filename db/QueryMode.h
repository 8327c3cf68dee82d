#pragma once

// The benchmark's baseline: when literal, the stores send the statements of
// BaselineQueries (aggregates over "id - X", a catalogue look-up per bookmark, full
// counts) and use no summary tables, so that one program can time both.
class QueryMode
{
public:
    static bool literal();
    static void setLiteral(bool on);
};
