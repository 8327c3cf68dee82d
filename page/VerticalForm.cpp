/*
 * Sorts a character into one of five settings for a vertical column and names the code point to
 * draw. VerticalForm::of asks the four helpers in turn and the first that answers decides; a
 * character none of them claims, such as a Han character, stays upright and is drawn as itself.
 * Only the substituted marks get a different code point.
 */
#include "page/VerticalForm.h"

#include <QChar>

namespace {

// The marks that have a presentation form for vertical text, and that form.
char32_t verticalFormOf(char32_t c)
{
    switch (c) {
    case U'「':
        return U'\uFE41';
    case U'」':
        return U'\uFE42';
    case U'『':
        return U'\uFE43';
    case U'』':
        return U'\uFE44';
    case U'《':
        return U'\uFE3D';
    case U'》':
        return U'\uFE3E';
    case U'〈':
        return U'\uFE3F';
    case U'〉':
        return U'\uFE40';
    case U'（':
        return U'\uFE35';
    case U'）':
        return U'\uFE36';
    case U'｛':
        return U'\uFE37';
    case U'｝':
        return U'\uFE38';
    case U'〔':
        return U'\uFE39';
    case U'〕':
        return U'\uFE3A';
    case U'【':
        return U'\uFE3B';
    case U'】':
        return U'\uFE3C';
    case U'〖':
        return U'\uFE17';
    case U'〗':
        return U'\uFE18';
    case U'［':
        return U'\uFE47';
    case U'］':
        return U'\uFE48';
    case U'—': // em dash, two of them make the Chinese dash
    case U'―':
        return U'\uFE31';
    case U'–':
        return U'\uFE32';
    case U'…':
        return U'\uFE19';
    case U'‥':
        return U'\uFE30';
    case U'＿':
        return U'\uFE33';
    default:
        // Zero means no vertical form, which the condition in VerticalForm::of reads as false.
        return 0;
    }
}

bool sitsTopRight(char32_t c)
{
    switch (c) {
    case U'。':
    case U'，':
    case U'、':
    case U'；':
    case U'：':
    case U'！':
    case U'？':
    case U'．':
        return true;
    default:
        return false;
    }
}

bool turned(char32_t c)
{
    switch (c) {
    case U'“':
    case U'”':
    case U'‘':
    case U'’':
    case U'(':
    case U')':
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'<':
    case U'>':
    case U'-':
    case U'~':
    case U'～':
        return true;
    default:
        return false;
    }
}

// Letters and digits of the alphabets, and ASCII's marks: set as in a horizontal run, on
// their side. Their full-width forms stand upright like Han characters.
bool liesOnItsSide(char32_t c)
{
    // The space, 0x20, is left out and stays upright.
    if (c >= 0x21 && c <= 0x7E)
        return true;
    // Full-width letters such as U+FF21 lie above this limit, so they are refused here before
    // their Latin script is looked at.
    if (c >= 0x2E80 || !QChar::isLetterOrNumber(c))
        return false;
    // Decimal digits are tested separately because their script is Common, not Latin. A
    // superscript two is a number but not a decimal digit, so it stays upright.
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Latin || script == QChar::Script_Greek
        || script == QChar::Script_Cyrillic || QChar::isDigit(c);
}

} // namespace

VerticalForm VerticalForm::of(char32_t c)
{
    VerticalForm form;
    form.drawn = c;
    // The order matters where the sets overlap: ASCII brackets, the hyphen and the tilde also
    // satisfy liesOnItsSide, and are Turned only because turned is asked first.
    if (sitsTopRight(c)) {
        form.setting = Setting::TopRight;
    } else if (const char32_t vertical = verticalFormOf(c)) {
        form.setting = Setting::Substituted;
        form.drawn = vertical;
    } else if (turned(c)) {
        form.setting = Setting::Turned;
    } else if (liesOnItsSide(c)) {
        form.setting = Setting::Sideways;
    }
    return form;
}
