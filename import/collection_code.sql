-- The kept record of the codes given to the reader's own collections, written by
-- lumo-import beside the reading tables and swapped in with them. One row per code ever
-- given: a record that left its collection keeps its row (present = 0), so that its code
-- is never given to another. `record` is CollectionCodes::recordOf() of the record (its
-- collection, dynasty, file, title, author, first line): while it is the same, the code is.
--
-- Each statement ends with a semicolon at the end of a line.
CREATE TABLE IF NOT EXISTS collection_code (
    dynastyno  VARCHAR(16)  NOT NULL,
    poetno     VARCHAR(16)  NOT NULL,
    poemno     VARCHAR(16)  NOT NULL,
    record     CHAR(40)     NOT NULL,
    collection VARCHAR(255) NOT NULL,
    dynasty    VARCHAR(64)  NOT NULL,
    author     VARCHAR(255) NOT NULL,
    present    TINYINT      NOT NULL,
    PRIMARY KEY (dynastyno, poetno, poemno),
    KEY collection_code_record (record)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
