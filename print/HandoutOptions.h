#pragma once

class QSettings;

// What a handout (打印, 导出为 PDF) holds besides the poem with its title and poet, which
// it always holds: chosen in the small dialog before the printer's and remembered in
// window.conf. A new part of the page or the notes is one more field here, read and
// written beside the others, and one more box in the dialog.
struct HandoutOptions
{
    // The tone marks (and the check's line with them) as the page shows them, or none.
    bool toneMarks = true;
    // The pinyin as the page shows it, or none.
    bool pinyin = true;
    // The reader's own note on the poem (批注), only when asked for.
    bool readerNote = false;

    // The notes' sections: 题解, 注释, and 选本 (the 选本 line with the anthologies' texts
    // listed under the notes); the tag list (标签) only when asked for.
    bool explanation = true;
    bool annotations = true;
    bool anthologies = true;
    bool tags = false;
    // The poet's biography, once.
    bool biography = true;
    // The poem with what was chosen on one sheet, set smaller where it must be (never
    // below minOnePageScale of the reading size, else on as many sheets as it takes).
    bool onePage = true;
    static constexpr double minOnePageScale = 0.7;
    // The words of a search on their coloured ground, as on the screen.
    bool searchMarks = false;

    // From the group "handout" of the settings; a value missing or unreadable keeps its
    // default.
    static HandoutOptions read(QSettings &settings);
    void write(QSettings &settings) const;

    bool operator==(const HandoutOptions &o) const;
    bool operator!=(const HandoutOptions &o) const { return !(*this == o); }
};
