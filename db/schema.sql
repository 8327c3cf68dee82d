-- The tables of the Lumo database: the reading tables, the reader's history, bookmarks
-- and notes.
--
-- Everything is utf8mb4: the collection holds thousands of characters outside the
-- Basic Multilingual Plane, which MariaDB's 3-byte "utf8" rejects.
-- Codes use utf8mb4_nopad_bin so that SQL compares them exactly as the reader does:
-- letter case and trailing blanks count.
--
-- Each statement ends with a semicolon at the end of a line; db/Schema.cpp splits on that.

-- The catalogue: one row per poem. The clustered key follows the list order
-- (dynasty, poet, poem), so the poem list of one poet is one range of the table.
CREATE TABLE IF NOT EXISTS tsc (
    id        INT          NOT NULL,
    dynastyno VARCHAR(16)  NOT NULL,
    dynasty   VARCHAR(64)  NOT NULL,
    poetno    VARCHAR(16)  NOT NULL,
    poet      VARCHAR(255) NOT NULL,
    poemno    VARCHAR(16)  NOT NULL,
    caption   VARCHAR(1000) NOT NULL,
    PRIMARY KEY (dynastyno, poetno, poemno),
    UNIQUE KEY tsc_id (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Biographies: one row per poet; the row O/0023 is the template for poets without one.
CREATE TABLE IF NOT EXISTS poet (
    dynastyno VARCHAR(16) NOT NULL,
    poetno    VARCHAR(16) NOT NULL,
    content   MEDIUMTEXT  NOT NULL,
    PRIMARY KEY (dynastyno, poetno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Poem texts and notes, keyed like the catalogue and carrying the same id.
-- poem_poet keeps the per-poet count off the wide clustered rows.
CREATE TABLE IF NOT EXISTS poem (
    id        INT         NOT NULL,
    dynastyno VARCHAR(16) NOT NULL,
    poetno    VARCHAR(16) NOT NULL,
    poemno    VARCHAR(16) NOT NULL,
    content   MEDIUMTEXT  NOT NULL,
    memo      MEDIUMTEXT  NOT NULL,
    PRIMARY KEY (dynastyno, poetno, poemno),
    UNIQUE KEY poem_id (id),
    KEY poem_poet (dynastyno, poetno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The anthologies' own texts of a poem (唐诗三百首, 千家诗, ...) where they differ from
-- its text: one row each, in the order the import found them, with the anthology's name
-- for the reader, its title and its text. Written by the import beside the other reading
-- tables and swapped in with them.
CREATE TABLE IF NOT EXISTS anthology_text (
    dynastyno VARCHAR(16)   NOT NULL,
    poetno    VARCHAR(16)   NOT NULL,
    poemno    VARCHAR(16)   NOT NULL,
    seq       INT           NOT NULL,
    source    VARCHAR(64)   NOT NULL,
    title     VARCHAR(1000) NOT NULL,
    content   MEDIUMTEXT    NOT NULL,
    PRIMARY KEY (dynastyno, poetno, poemno, seq)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Reading history: one row per poem picked in the poem list.
CREATE TABLE IF NOT EXISTS history (
    id        INT         NOT NULL AUTO_INCREMENT,
    dynastyno VARCHAR(16) NOT NULL,
    poetno    VARCHAR(16) NOT NULL,
    poemno    VARCHAR(16) NOT NULL,
    history   DATETIME    NOT NULL,
    PRIMARY KEY (id),
    KEY history_time (history)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Bookmarks, listed in id order; one per poem, however many readers add it at once.
CREATE TABLE IF NOT EXISTS bookmark (
    id        INT         NOT NULL AUTO_INCREMENT,
    dynastyno VARCHAR(16) NOT NULL,
    poetno    VARCHAR(16) NOT NULL,
    poemno    VARCHAR(16) NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY bookmark_poem (dynastyno, poetno, poemno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The reader's own notes (批注), one per poem, modelled on the bookmarks: plain text of
-- any length, and that text as text/SearchText normalizes it (of the version in
-- `normalization`), which a search scans after the index's hits.
CREATE TABLE IF NOT EXISTS note (
    id            INT         NOT NULL AUTO_INCREMENT,
    dynastyno     VARCHAR(16) NOT NULL,
    poetno        VARCHAR(16) NOT NULL,
    poemno        VARCHAR(16) NOT NULL,
    content       MEDIUMTEXT  NOT NULL,
    normalized    MEDIUMTEXT  NOT NULL,
    normalization VARCHAR(64) NOT NULL DEFAULT '',
    written       DATETIME    NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY note_poem (dynastyno, poetno, poemno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- A bookmark table made before the key was unique can hold one poem more than once:
-- each poem keeps its oldest bookmark (the lowest id), then the key becomes unique.
-- Both do nothing on a table that has the unique key already.
DELETE b FROM bookmark b JOIN bookmark k
    ON k.dynastyno = b.dynastyno AND k.poetno = b.poetno AND k.poemno = b.poemno AND k.id < b.id;
ALTER TABLE bookmark ADD UNIQUE KEY IF NOT EXISTS bookmark_poem (dynastyno, poetno, poemno),
    DROP KEY IF EXISTS bookmark_key;
