-- A handful of poems for a first look without the importer:
--   scripts/lumo-db query "USE lumo; SOURCE db/schema.sql; SOURCE db/sample.sql;"
-- The importer replaces all of it with the whole collection.
DELETE FROM tsc;
DELETE FROM poem;
DELETE FROM poet;
DELETE FROM anthology_text;
DELETE FROM repeat_poem;
-- An import's stamp and summaries describe the collection it loaded, not these poems:
-- without them the reader reads the five tables alone. So does its search index, which
-- `lumo-import --rebuild-search` then builds for these poems.
DROP TABLE IF EXISTS catalogue_dynasty, catalogue_poet, catalogue_poet_list, catalogue_poem_list,
    catalogue_info, catalogue_selection;
-- The index's tables carry the name of the build that made them: every one of them goes.
SET @lumo_drop = NULL;
SELECT CONCAT('DROP TABLE IF EXISTS ', GROUP_CONCAT(table_name SEPARATOR ', ')) INTO @lumo_drop
    FROM information_schema.tables
    WHERE table_schema = DATABASE() AND table_name LIKE 'search\_%';
EXECUTE IMMEDIATE COALESCE(@lumo_drop, 'DO 0');

INSERT INTO tsc (id, dynastyno, dynasty, poetno, poet, poemno, caption) VALUES
 (1, 'A', '先秦', '0001', '诗经', '0000', '关雎'),
 (2, 'A', '先秦', '0001', '诗经', '0001', '葛覃'),
 (3, 'C', '唐', '0001', '李白', '0000', '静夜思'),
 (4, 'C', '唐', '0001', '李白', '0001', '早发白帝城'),
 (5, 'C', '唐', '0002', '杜甫', '0000', '春望');

INSERT INTO poem (id, dynastyno, poetno, poemno, content, memo) VALUES
 (1, 'A', '0001', '0000', '关关雎鸠，在河之洲。窈窕淑女，君子好逑。\n参差荇菜，左右流之。窈窕淑女，寤寐求之。\n求之不得，寤寐思服。悠哉悠哉，辗转反侧。\n参差荇菜，左右采之。窈窕淑女，琴瑟友之。\n参差荇菜，左右芼之。窈窕淑女，钟鼓乐之。', '章节：国风·周南'),
 (2, 'A', '0001', '0001', '葛之覃兮，施于中谷，维叶萋萋。黄鸟于飞，集于灌木，其鸣喈喈。\n葛之覃兮，施于中谷，维叶莫莫。是刈是濩，为絺为綌，服之无斁。\n言告师氏，言告言归。薄污我私，薄浣我衣。害浣害否？归宁父母。', '章节：国风·周南'),
 (3, 'C', '0001', '0000', '床前明月光，疑是地上霜。\n举头望明月，低头思故乡。', '选本：唐诗三百首'),
 (4, 'C', '0001', '0001', '朝辞白帝彩云间，千里江陵一日还。\n两岸猿声啼不住，轻舟已过万重山。', ''),
 (5, 'C', '0002', '0000', '国破山河在，城春草木深。\n感时花溅泪，恨别鸟惊心。\n烽火连三月，家书抵万金。\n白头搔更短，浑欲不胜簪。', '选本：唐诗三百首');

INSERT INTO poet (dynastyno, poetno, content) VALUES
 ('C', '0001', '李白，字太白，号青莲居士，唐代浪漫主义诗人，被后人誉为“诗仙”。'),
 ('O', '0023', '本集尚未收录诗人小传：某某的生平事迹，有待后人考订补录。');
