#pragma once

#include "poem/PoemKey.h"

#include <QString>

// Fixed facts of the collection that the importer writes and the reader relies on.
class CollectionFacts
{
public:
    // The first poem of all, shown while the reading history is empty: 诗经·关雎.
    static PoemKey firstPoem();

    // The biography of every poet who has none is one template row, stored under a
    // dynasty code that sorts after every real one.
    static QString templateDynastyNo();
    static QString templatePoetNo();
    // Its text, with the placeholder name 某某 where the poet's name goes.
    static QString templateText();
    // The template with the poet's name in place of the placeholder.
    static QString biographyFrom(const QString &templateText, const QString &poetName);

    // Where the placeholder stands in the template.
    static constexpr int namePosition = 11;
    static constexpr int nameLength = 2;

    // The names that stand for no known author (不詳, 無名氏, 佚名, 闕名, 失名, 未詳, in
    // either script): no poet of that name to write of, so not the template either.
    static bool isAnonymous(const QString &name);
    // What stands in such a poet's biography pane when the package gives none.
    static QString anonymousBiography();

    // Some entries of the poet list are books, not people: 诗经 (its poems have no poet
    // of their own), 楚辞, and the 元曲 plays listed under their author and title
    // ("高明《蔡伯喈琵琶记》"). None of them has a biography.
    static bool isBook(const QString &name);
    // What stands in a book's biography pane: its own template, with the placeholder 某某
    // where the book's name goes, at bookNamePosition.
    static QString bookTemplateText();
    static QString bookBiography(const QString &name);
    static constexpr int bookNamePosition = 12;
};
