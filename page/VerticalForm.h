#pragma once

// How one character stands in a column of vertical text, after W3C's Requirements for
// Chinese Text Layout: Han characters and □ upright; 。，、；：！？ upright in the top-right
// quarter of their cell; brackets, quotes, dashes and the ellipsis by the font's vertical
// forms (U+FE10–FE19, U+FE30–FE4F); marks that have no vertical form (“” ‘’ and ASCII
// brackets) turned a quarter turn clockwise, and Latin letters and digits laid on their
// side the same way.
class VerticalForm
{
public:
    enum class Setting {
        Upright,
        TopRight,
        Substituted,
        Turned,
        Sideways,
    };

    Setting setting = Setting::Upright;
    // What is drawn: the character itself, or its vertical form.
    char32_t drawn = 0;

    static VerticalForm of(char32_t c);
    // Whether the cell is as long as the character is wide (turned or on its side), not
    // one em.
    bool rotated() const { return setting == Setting::Turned || setting == Setting::Sideways; }
};
