-- The tables of the Lumo database: the reading tables, and each reader's memory (history,
-- bookmarks, notes and drafts).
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

-- 重出: the poems that the collection carries more than once, the same text under another
-- title or poet (import/RepeatFinder), one row each with its running number, its group
-- (numbered by the group's first id), its entry in the group (the poems of one title and
-- poet are one), the corpus it comes from, and how many of the group stand under another
-- entry. Written by the import beside the other reading tables and swapped in with them.
CREATE TABLE IF NOT EXISTS repeat_poem (
    id        INT          NOT NULL,
    dynastyno VARCHAR(16)  NOT NULL,
    poetno    VARCHAR(16)  NOT NULL,
    poemno    VARCHAR(16)  NOT NULL,
    grp       INT          NOT NULL,
    entry     INT          NOT NULL,
    corpus    VARCHAR(255) NOT NULL,
    others    INT          NOT NULL,
    PRIMARY KEY (dynastyno, poetno, poemno),
    UNIQUE KEY repeat_id (id),
    KEY repeat_group (grp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Each reader's memory: the reading history and the bookmarks (and any later table of
-- a reader's own) live in a database of their own, `lumo_memory` beside `lumo`, keyed by
-- the reader, its account name. The reader reaches them only through the views of the
-- same names in `lumo`, which show and take the rows of the account that is signed in,
-- USER() (never CURRENT_USER(), which inside a view names its definer), and grant nothing
-- in `lumo_memory` itself: the server keeps readers apart, not the reader's statements.
-- A view made for another database names its own memory database: db/Schema.cpp puts
-- "<database>_memory" for `lumo_memory`.
-- The importer runs the statements above this line only; the ones below need the
-- administrator (lumo-db) or the tests' own account.
CREATE DATABASE IF NOT EXISTS `lumo_memory` CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;

-- Reading history: one row per poem picked in the poem list. The time is the server's
-- (readers with other clocks keep one order); the id grows across all readers.
CREATE TABLE IF NOT EXISTS `lumo_memory`.history (
    reader    VARCHAR(128) NOT NULL DEFAULT (SUBSTRING_INDEX(USER(), '@', 1)),
    id        INT          NOT NULL AUTO_INCREMENT,
    dynastyno VARCHAR(16)  NOT NULL,
    poetno    VARCHAR(16)  NOT NULL,
    poemno    VARCHAR(16)  NOT NULL,
    history   DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (reader, id),
    UNIQUE KEY history_id (id),
    KEY history_time (reader, history)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- Bookmarks, listed in id order; one per poem and reader, however many sessions of the
-- reader add it at once.
CREATE TABLE IF NOT EXISTS `lumo_memory`.bookmark (
    reader    VARCHAR(128) NOT NULL DEFAULT (SUBSTRING_INDEX(USER(), '@', 1)),
    id        INT          NOT NULL AUTO_INCREMENT,
    dynastyno VARCHAR(16)  NOT NULL,
    poetno    VARCHAR(16)  NOT NULL,
    poemno    VARCHAR(16)  NOT NULL,
    PRIMARY KEY (reader, id),
    UNIQUE KEY bookmark_id (id),
    UNIQUE KEY bookmark_poem (reader, dynastyno, poetno, poemno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The reader's own notes (批注), one per poem and reader: plain text of any length, and
-- that text as text/SearchText normalizes it (of the version in `normalization`), which a
-- search scans after the index's hits.
CREATE TABLE IF NOT EXISTS `lumo_memory`.note (
    reader        VARCHAR(128) NOT NULL DEFAULT (SUBSTRING_INDEX(USER(), '@', 1)),
    id            INT          NOT NULL AUTO_INCREMENT,
    dynastyno     VARCHAR(16)  NOT NULL,
    poetno        VARCHAR(16)  NOT NULL,
    poemno        VARCHAR(16)  NOT NULL,
    content       MEDIUMTEXT   NOT NULL,
    normalized    MEDIUMTEXT   NOT NULL,
    normalization VARCHAR(64)  NOT NULL DEFAULT '',
    written       DATETIME     NOT NULL,
    PRIMARY KEY (reader, id),
    UNIQUE KEY note_id (id),
    UNIQUE KEY note_poem (reader, dynastyno, poetno, poemno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The writing desk's drafts, one row each, newest `changed` first in the desk's list. The
-- id is chosen by the desk (drafts/DraftKeeper) before the first save, so that a save sent
-- again after its answer was lost, or from the state folder after an outage, writes the
-- same row; it is unique within a reader's drafts only, as a save names no other reader.
CREATE TABLE IF NOT EXISTS `lumo_memory`.draft (
    reader    VARCHAR(128)  NOT NULL DEFAULT (SUBSTRING_INDEX(USER(), '@', 1)),
    id        BIGINT        NOT NULL,
    title     VARCHAR(1000) NOT NULL DEFAULT '',
    text      MEDIUMTEXT    NOT NULL,
    created   DATETIME(3)   NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
    changed   DATETIME(3)   NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
    PRIMARY KEY (reader, id),
    KEY draft_changed (reader, changed)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- A database from before readers were told apart holds history and bookmark as tables
-- of its own: their rows become those of the private instance's one reader, "lumo", with
-- their ids (so their order) kept, and the tables make way for the views. A bookmark table
-- from before its key was unique can hold a poem more than once: the oldest bookmark (the
-- lowest id) is kept. Once moved, the tables are views, and these do nothing; a move cut
-- off in the middle is done again without a second copy of a row.
SET @lumo_old_history = (SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name = 'history' AND table_type = 'BASE TABLE');
SET @lumo_old_bookmark = (SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name = 'bookmark' AND table_type = 'BASE TABLE');
EXECUTE IMMEDIATE IF(@lumo_old_history, 'INSERT IGNORE INTO `lumo_memory`.history (reader, id, dynastyno, poetno, poemno, history) SELECT ''lumo'', id, dynastyno, poetno, poemno, history FROM history ORDER BY id', 'DO 0');
EXECUTE IMMEDIATE IF(@lumo_old_bookmark, 'INSERT IGNORE INTO `lumo_memory`.bookmark (reader, id, dynastyno, poetno, poemno) SELECT ''lumo'', id, dynastyno, poetno, poemno FROM bookmark ORDER BY id', 'DO 0');
EXECUTE IMMEDIATE IF(@lumo_old_history, 'DROP TABLE history', 'DO 0');
EXECUTE IMMEDIATE IF(@lumo_old_bookmark, 'DROP TABLE bookmark', 'DO 0');

-- The reader's own rows, and only those. CHECK OPTION: nothing written through a view
-- becomes another reader's row.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW history AS
    SELECT id, dynastyno, poetno, poemno, history FROM `lumo_memory`.history
    WHERE reader = SUBSTRING_INDEX(USER(), '@', 1) WITH CHECK OPTION;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW bookmark AS
    SELECT id, dynastyno, poetno, poemno FROM `lumo_memory`.bookmark
    WHERE reader = SUBSTRING_INDEX(USER(), '@', 1) WITH CHECK OPTION;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW note AS
    SELECT id, dynastyno, poetno, poemno, content, normalized, normalization, written
    FROM `lumo_memory`.note
    WHERE reader = SUBSTRING_INDEX(USER(), '@', 1) WITH CHECK OPTION;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW draft AS
    SELECT id, title, text, created, changed FROM `lumo_memory`.draft
    WHERE reader = SUBSTRING_INDEX(USER(), '@', 1) WITH CHECK OPTION;
