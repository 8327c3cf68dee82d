#pragma once

// The tone of a character as a mark shows it: level (平), oblique (仄: 上, 去, 入), both
// (a two-reading character, or ○ and 通 in a poem's own tonal pattern) or unknown (no
// reading, or ？).
enum class Tone { Level, Oblique, Both, Unknown };

namespace Tones {

// Whether `actual` can stand where `wanted` (level or oblique) is asked for: both and
// unknown fit either, since a two-reading character is never guessed.
inline bool fits(Tone actual, Tone wanted)
{
    return actual == wanted || actual == Tone::Both || actual == Tone::Unknown;
}

inline bool certain(Tone t)
{
    return t == Tone::Level || t == Tone::Oblique;
}

inline Tone opposite(Tone t)
{
    return t == Tone::Level ? Tone::Oblique : t == Tone::Oblique ? Tone::Level : t;
}

} // namespace Tones
