-- Summaries of the catalogue for the reader's speed, written by lumo-import together
-- with the reading tables and swapped in with them, so they always describe the
-- catalogue beside them. The reader uses them only when catalogue_info exists.
--
-- Each statement ends with a semicolon at the end of a line.

-- Exactly the distinct (dynastyno, dynasty) pairs of tsc, with the dynasty's era rank
-- (db/DynastyEra, 1000 for a name of no known era), which orders the dynasty list.
CREATE TABLE IF NOT EXISTS catalogue_dynasty (
    dynastyno VARCHAR(16) NOT NULL,
    dynasty   VARCHAR(64) NOT NULL,
    era       INT         NOT NULL DEFAULT 1000,
    PRIMARY KEY (dynastyno, dynasty)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Exactly the distinct (dynastyno, poetno, poet) triples of tsc, with the poet's
-- number of poem rows and the Han characters of those poems' texts (text/PoemText), which
-- the concordance divides its occurrences by.
CREATE TABLE IF NOT EXISTS catalogue_poet (
    dynastyno VARCHAR(16)  NOT NULL,
    poetno    VARCHAR(16)  NOT NULL,
    poet      VARCHAR(255) NOT NULL,
    poems     INT          NOT NULL,
    han       BIGINT       NOT NULL DEFAULT 0,
    PRIMARY KEY (dynastyno, poetno, poet)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Each dynasty's poet list in one row: the poet codes in list order and the names in
-- the same order, each joined with U+001F. One row is far cheaper to read than 9,800.
-- What the list shows and compares besides the names, in the same order and read only
-- when the list is first filtered or opened: each poet's number of poem rows, and the
-- names normalized as the typed filter compares them (text/SearchText, of the version in
-- `normalization`).
CREATE TABLE IF NOT EXISTS catalogue_poet_list (
    dynastyno     VARCHAR(16) NOT NULL,
    poetnos       MEDIUMTEXT  NOT NULL,
    poets         MEDIUMTEXT  NOT NULL,
    poems         MEDIUMTEXT  NOT NULL DEFAULT '',
    normalized    MEDIUMTEXT  NOT NULL DEFAULT '',
    normalization VARCHAR(64) NOT NULL DEFAULT '',
    PRIMARY KEY (dynastyno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Each poet's poem list in one row, likewise: the poem codes and the captions; then the
-- first clause of each poem whose caption stands more than once in the list (empty for
-- the others), the captions and those clauses normalized.
CREATE TABLE IF NOT EXISTS catalogue_poem_list (
    dynastyno           VARCHAR(16) NOT NULL,
    poetno              VARCHAR(16) NOT NULL,
    poemnos             MEDIUMTEXT  NOT NULL,
    captions            MEDIUMTEXT  NOT NULL,
    openings            MEDIUMTEXT  NOT NULL DEFAULT '',
    normalized          MEDIUMTEXT  NOT NULL DEFAULT '',
    normalized_openings MEDIUMTEXT  NOT NULL DEFAULT '',
    normalization       VARCHAR(64) NOT NULL DEFAULT '',
    PRIMARY KEY (dynastyno, poetno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- One row: a stamp new with every import, and count(*), min(id), max(id) of poem.
CREATE TABLE IF NOT EXISTS catalogue_info (
    version VARCHAR(64) NOT NULL,
    poems   INT         NOT NULL,
    min_id  INT         NOT NULL,
    max_id  INT         NOT NULL,
    PRIMARY KEY (version)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The 选本 menu: the anthologies (by the name of each file, 唐诗三百首（蒙学本）) and the
-- school grades the tags name, each with its poems' running numbers joined by commas in
-- its own order: an anthology's as its file lists them, a grade's as the catalogue runs.
-- kind 0 is an anthology, 1 a grade; place is the entry's place in the menu.
CREATE TABLE IF NOT EXISTS catalogue_selection (
    kind  TINYINT     NOT NULL,
    place INT         NOT NULL,
    name  VARCHAR(64) NOT NULL,
    ids   MEDIUMTEXT  NOT NULL,
    PRIMARY KEY (kind, place)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
