-- The search index, written by lumo-import beside the reading tables and swapped in with
-- them, so that it always describes the collection beside it. The names here are
-- templates: SearchIndex names each table of a build (db/SearchIndex.h). It is derived data:
-- lumo-import --rebuild-search makes it anew from the reading tables. The reader searches
-- only while search_info exists.
--
-- Each statement ends with a semicolon at the end of a line.

-- The head of the index: every poem, with the title, the poet's name and the text as
-- text/SearchText normalizes them, an index of the titles and one of the poets' names. It
-- gives the first two groups of a search where a word is rare in the parts: one statement
-- instead of one per part.
--
-- Mroonga indexes every pair of neighbouring characters (TokenBigram) and folds nothing
-- (normalizer "none", a binary collation), so that a phrase matches exactly where the
-- stored text holds it: all folding is SearchText's, the same for the query.
--
-- Each poem's prominence (text/Prominence) and bare title (below) are in every table of
-- the index, and the head holds the anthologies' texts too, unindexed: a hit read from
-- any table can be put in its group without another statement. shared, in the head and
-- the known table, holds every piece of the poet's name that the title holds too, a line
-- each: a word is in both exactly where this index finds it. name, in the head, is the
-- poet's name (normalized, empty when longer than a query), found by a plain index: the
-- poets of a query's name cost a lookup, not a pass over every poem whose poet's name
-- holds the words. (The poet's own poems are read by the names' full-text index, which
-- gives them in id order with a limit; this one would sort them all.)
CREATE TABLE search_head (
    id    INT        NOT NULL,
    title MEDIUMTEXT NOT NULL,
    poet  TEXT       NOT NULL,
    body  MEDIUMTEXT NOT NULL,
    anth  MEDIUMTEXT NOT NULL,
    prominence SMALLINT NOT NULL,
    bare  VARCHAR(100) NOT NULL,
    shared TEXT      NOT NULL,
    name  VARCHAR(100) NOT NULL,
    PRIMARY KEY (id),
    KEY search_bare (bare),
    KEY search_name (name),
    FULLTEXT KEY search_title (title) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_poet (poet) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_shared (shared) COMMENT 'tokenizer "TokenBigram", normalizer "none"'
) ENGINE=Mroonga DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- One part of the index: the same texts of the poems of one range of ids, and their
-- anthologies' own texts (anth, a line break between two, which no word holds), indexed
-- by field as the head is, and over the four fields at once, in which a phrase never runs
-- from one field into the next. The parts are built at the same time, one per connection,
-- and a search reads them in id order and stops once it has a page: a common word's first
-- page costs what its hits in one part cost.
--
-- bare is the title without its punctuation and separators (SearchText::bare), empty when
-- longer than the longest query: a plain index finds the titles that equal a query.
CREATE TABLE search_part (
    id    INT        NOT NULL,
    title MEDIUMTEXT NOT NULL,
    poet  TEXT       NOT NULL,
    body  MEDIUMTEXT NOT NULL,
    anth  MEDIUMTEXT NOT NULL,
    prominence SMALLINT NOT NULL,
    bare  VARCHAR(100) NOT NULL,
    PRIMARY KEY (id),
    KEY search_bare (bare),
    FULLTEXT KEY search_title (title) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_poet (poet) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_all (title, poet, body, anth) COMMENT 'tokenizer "TokenBigram", normalizer "none"'
) ENGINE=Mroonga DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The better-known poems, those of a prominence above 0, once more, as a part of their
-- own, keyed by their place in the order of prominence, highest first, then of running
-- number (pos): a search reads each group here first, by pos, then in the parts and the
-- head, where it passes over them. A few thousand poems: a group's best-known hits cost a
-- statement on a small table, and the parts keep their ranges of ids, so the count and
-- the concordance read them as before.
CREATE TABLE search_known (
    pos   INT        NOT NULL,
    id    INT        NOT NULL,
    title MEDIUMTEXT NOT NULL,
    poet  TEXT       NOT NULL,
    body  MEDIUMTEXT NOT NULL,
    anth  MEDIUMTEXT NOT NULL,
    prominence SMALLINT NOT NULL,
    bare  VARCHAR(100) NOT NULL,
    shared TEXT      NOT NULL,
    PRIMARY KEY (pos),
    KEY search_bare (bare),
    FULLTEXT KEY search_shared (shared) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_title (title) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_poet (poet) COMMENT 'tokenizer "TokenBigram", normalizer "none"',
    FULLTEXT KEY search_all (title, poet, body, anth) COMMENT 'tokenizer "TokenBigram", normalizer "none"'
) ENGINE=Mroonga DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- What a build found for a few fixed characters (SearchIndex::probes()) in each full-text
-- index of its tables: part 0 is the head, field the index as MATCH() names it ("all" for
-- the three fields at once). A damaged index file can leave every table readable and
-- CHECK TABLE content while a search finds fewer poems: the reader compares these counts
-- with the engine's and turns search off when they differ.
CREATE TABLE search_probe (
    part  INT         NOT NULL,
    field VARCHAR(16) NOT NULL,
    probe VARCHAR(8)  NOT NULL,
    hits  INT         NOT NULL,
    PRIMARY KEY (part, field, probe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- One row, the index in use: the catalogue stamp that it was built for (catalogue_info),
-- the number of parts and of poems, the set of tables that hold it (search_SET_head,
-- search_SET_1 to search_SET_N, search_SET_known, search_SET_probe), and the version of
-- the normalization its texts were written in (SearchText::version(): the steps and the variant table's
-- digest; empty in the indexes of builds before the variant fold). Each build writes a set of its own
-- under a name never used before, and swaps it in by putting a new search_info in place of
-- this one: the swap renames no table of the engine's, so a broken one is never in the way.
CREATE TABLE search_info (
    version  VARCHAR(64) NOT NULL,
    parts    INT         NOT NULL,
    poems    INT         NOT NULL,
    tableset VARCHAR(32) NOT NULL,
    normalization VARCHAR(64) NOT NULL DEFAULT '',
    PRIMARY KEY (version)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
