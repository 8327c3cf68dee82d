// The poem read aloud: lines given to the engine one at a time, each after the one before
// is done and a pause; the line being read; stopping; no engine, or one that cannot read
// Chinese; the voice chosen. Where the system's engine is installed, it reads through its
// own speech-dispatcher, whose sound goes nowhere.
#include "speech/ChineseVoice.h"
#include "speech/PoemSpeaker.h"
#include "speech/SpeechEngine.h"
#include "tests/LoggedEngine.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QString quiet = QStringLiteral("床前明月光，疑是地上霜。\n\n举头望明月，低头思故乡。");

} // namespace

class TestPoemSpeaker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void withoutEngine();
    void cannotRead_data();
    void cannotRead();
    void lineByLine();
    void stopped();
    void readAgain();
    void engineFails();
    void chineseVoice_data();
    void chineseVoice();
    void systemEngine();

private:
    // A speaker over a logged engine, its signals in the same log.
    std::unique_ptr<PoemSpeaker> speakerOver(LoggedEngine *engine);

    QStringList log;
};

void TestPoemSpeaker::init()
{
    log.clear();
}

std::unique_ptr<PoemSpeaker> TestPoemSpeaker::speakerOver(LoggedEngine *engine)
{
    auto speaker = std::make_unique<PoemSpeaker>(std::unique_ptr<SpeechEngine>(engine));
    speaker->setPause(1);
    connect(speaker.get(), &PoemSpeaker::lineStarted, this, [this](int start, int length) {
        log << QStringLiteral("lineStarted(%1,%2)").arg(start).arg(length);
    });
    connect(speaker.get(), &PoemSpeaker::readingChanged, this,
            [this](bool on) { log << QStringLiteral("readingChanged(%1)").arg(int(on)); });
    connect(speaker.get(), &PoemSpeaker::unavailable, this,
            [this](const QString &why) { log << QStringLiteral("unavailable(%1)").arg(why); });
    return speaker;
}

void TestPoemSpeaker::withoutEngine()
{
    // Built without Qt TextToSpeech.
    PoemSpeaker speaker(nullptr);
    const QString reason = speaker.unavailableReason();
    QVERIFY(reason.contains(QStringLiteral("Qt TextToSpeech")));
    QSignalSpy unavailable(&speaker, &PoemSpeaker::unavailable);
    QSignalSpy reading(&speaker, &PoemSpeaker::readingChanged);
    QVERIFY(!speaker.read(quiet));
    QVERIFY(!speaker.isReading());
    QCOMPARE(unavailable.size(), 1);
    QCOMPARE(unavailable.at(0).at(0).toString(), reason);
    QCOMPARE(reading.size(), 0);
    speaker.stop();
    QCOMPARE(reading.size(), 0);
}

void TestPoemSpeaker::cannotRead_data()
{
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("atPrepare");
    QTest::addColumn<QString>("known");
    QTest::addColumn<QStringList>("expected");
    // Known before the service is reached: no engine installed.
    QTest::newRow("no engine") << "没有语音引擎"
                               << "没有语音引擎"
                               << "没有语音引擎"
                               << QStringList{"prepare", "unavailable(没有语音引擎)"};
    // Known only once reached: the service has no Chinese voice.
    QTest::newRow("no Chinese voice") << ""
                                      << "没有中文语音"
                                      << "" << QStringList{"prepare", "unavailable(没有中文语音)"};
}

void TestPoemSpeaker::cannotRead()
{
    QFETCH(QString, quick);
    QFETCH(QString, atPrepare);
    QFETCH(QString, known);
    QFETCH(QStringList, expected);

    auto *engine = new LoggedEngine(&log);
    engine->quick = quick;
    engine->atPrepare = atPrepare;
    const auto speaker = speakerOver(engine);
    QCOMPARE(speaker->unavailableReason(), known);
    QVERIFY(!speaker->read(quiet));
    QVERIFY(!speaker->isReading());
    QCOMPARE(log, expected);
}

void TestPoemSpeaker::lineByLine()
{
    auto *engine = new LoggedEngine(&log);
    const auto speaker = speakerOver(engine);
    QVERIFY(speaker->read(quiet));
    QVERIFY(speaker->isReading());
    // The first line only: the second waits for the engine.
    QCOMPARE(log,
             QStringList({"prepare", "readingChanged(1)", "lineStarted(0,12)",
                          "say(床前明月光，疑是地上霜。)"}));
    log.clear();
    engine->finish();
    // A pause at the line's end before the next; the empty line has nothing to say.
    QVERIFY(log.isEmpty());
    QTRY_COMPARE(log, QStringList({"lineStarted(14,12)", "say(举头望明月，低头思故乡。)"}));
    log.clear();
    engine->finish();
    QTRY_COMPARE(log, QStringList({"readingChanged(0)"}));
    QVERIFY(!speaker->isReading());
    // Done: a late report of the engine starts nothing.
    engine->finish();
    QTest::qWait(20);
    QCOMPARE(log, QStringList({"readingChanged(0)"}));
}

void TestPoemSpeaker::stopped()
{
    auto *engine = new LoggedEngine(&log);
    const auto speaker = speakerOver(engine);
    QVERIFY(speaker->read(quiet));
    log.clear();
    speaker->stop();
    QCOMPARE(log, QStringList({"stop", "readingChanged(0)"}));
    // Stopped in the pause after a line as well: nothing more is said.
    QVERIFY(speaker->read(quiet));
    engine->finish();
    log.clear();
    speaker->stop();
    QTest::qWait(20);
    QCOMPARE(log, QStringList({"stop", "readingChanged(0)"}));
    speaker->stop();
    QCOMPARE(log.size(), 2);
}

void TestPoemSpeaker::readAgain()
{
    auto *engine = new LoggedEngine(&log);
    const auto speaker = speakerOver(engine);
    QVERIFY(speaker->read(quiet));
    engine->finish();
    log.clear();
    // Another poem in place of the one being read, from its first line.
    QVERIFY(speaker->read(QStringLiteral("白日依山尽\n黄河入海流")));
    QCOMPARE(log,
             QStringList({"stop", "readingChanged(0)", "prepare", "readingChanged(1)",
                          "lineStarted(0,5)", "say(白日依山尽)"}));
    // Nothing to read: a text of punctuation alone.
    log.clear();
    QVERIFY(!speaker->read(QStringLiteral("。\n　")));
    QVERIFY(!speaker->isReading());
    QCOMPARE(log, QStringList({"stop", "readingChanged(0)", "prepare"}));
}

void TestPoemSpeaker::engineFails()
{
    auto *engine = new LoggedEngine(&log);
    const auto speaker = speakerOver(engine);
    QVERIFY(speaker->read(quiet));
    log.clear();
    engine->fail(QStringLiteral("没有声卡"));
    QCOMPARE(log, QStringList({"readingChanged(0)", "unavailable(朗读出错：没有声卡)"}));
    QVERIFY(!speaker->isReading());
}

void TestPoemSpeaker::chineseVoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<int>("chosen");
    QTest::newRow("none") << QStringList{"English", "Japanese"} << QStringList{"en-GB", "ja"} << -1;
    QTest::newRow("Cantonese alone")
        << QStringList{"English", "Chinese (Cantonese)+male2", "Chinese (Cantonese)"}
        << QStringList{"en", "yue-HK", "yue_HK"} << 2;
    QTest::newRow("Mandarin first")
        << QStringList{"Chinese (Cantonese)", "Chinese (Mandarin)+female2", "Chinese (Mandarin)"}
        << QStringList{"yue", "cmn", "cmn"} << 2;
    QTest::newRow("zh is Mandarin")
        << QStringList{"粤语", "普通话"} << QStringList{"zh-yue", "zh-CN"} << 1;
    // espeak-ng's two Mandarins and their variants, as Qt lists them.
    QTest::newRow("latin as pinyin") << QStringList{"Chinese (Mandarin, latin as English)",
                                                    "Chinese (Mandarin, latin as English)+Adam",
                                                    "Chinese (Mandarin, latin as Pinyin)+Adam",
                                                    "Chinese (Mandarin, latin as Pinyin)",
                                                    "Chinese (Cantonese, latin as Jyutping)"}
                                     << QStringList{"cmn", "cmn", "cmn", "cmn", "yue"} << 3;
    QTest::newRow("a variant before Cantonese")
        << QStringList{"Chinese (Cantonese)", "Chinese (Mandarin)+croak"}
        << QStringList{"yue", "cmn"} << 1;
}

void TestPoemSpeaker::chineseVoice()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, languages);
    QFETCH(int, chosen);
    QList<ChineseVoice::Voice> voices;
    for (int i = 0; i < names.size(); ++i)
        voices.append({names[i], languages[i]});
    QCOMPARE(ChineseVoice::choose(voices), chosen);
    // What Qt 6.4 gives as the C locale, espeak-ng's name says.
    QCOMPARE(ChineseVoice::languageFromName(QStringLiteral("Chinese (Mandarin, latin as Pinyin)")),
             QStringLiteral("cmn"));
    QCOMPARE(ChineseVoice::languageFromName(QStringLiteral("Chinese (Cantonese)+female2")),
             QStringLiteral("yue"));
    QVERIFY(ChineseVoice::languageFromName(QStringLiteral("English (Great Britain)")).isEmpty());
}

void TestPoemSpeaker::systemEngine()
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::system();
    if (!engine)
        QSKIP("built without Qt TextToSpeech");
    // A speech-dispatcher of the test's own, started by the engine: its socket in a folder
    // of its own, its sound to ALSA's null device, whatever the machine has or runs.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    const QString config = home.filePath(QStringLiteral("config/speech-dispatcher"));
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(config));
    QFile(runtime).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    QFile conf(config + QStringLiteral("/speechd.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("AudioOutputMethod \"alsa\"\nAudioALSADevice \"default\"\n");
    conf.close();
    QFile alsa(home.filePath(QStringLiteral("asound.conf")));
    QVERIFY(alsa.open(QIODevice::WriteOnly));
    alsa.write("pcm.!default { type null }\n");
    alsa.close();
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("ALSA_CONFIG_PATH", alsa.fileName().toLocal8Bit());
    // The server goes with the test, not seconds after.
    const auto stopServer = qScopeGuard([runtime] {
        const QDir pids(runtime + QStringLiteral("/speech-dispatcher/pid"));
        for (const QString &name : pids.entryList(QDir::Files)) {
            QFile pid(pids.filePath(name));
            const int id = pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toInt() : 0;
            if (id > 0)
                ::kill(id, SIGTERM);
        }
    });

    PoemSpeaker speaker(std::move(engine));
    speaker.setPause(50);
    if (!speaker.unavailableReason().isEmpty())
        QSKIP(qPrintable(speaker.unavailableReason()));
    QSignalSpy lines(&speaker, &PoemSpeaker::lineStarted);
    QSignalSpy reading(&speaker, &PoemSpeaker::readingChanged);
    QSignalSpy unavailable(&speaker, &PoemSpeaker::unavailable);
    if (!speaker.read(quiet))
        QSKIP(qPrintable(unavailable.value(0).value(0).toString()));
    qInfo("voice: %s", qPrintable(speaker.voiceName()));
    // The one that reads every character (ChineseVoice), where espeak-ng gives the voices.
    if (speaker.voiceName().startsWith(QLatin1String("Chinese (Mandarin")))
        QCOMPARE(speaker.voiceName(), QStringLiteral("Chinese (Mandarin, latin as Pinyin)"));
    QVERIFY(!speaker.voiceName().isEmpty());
    // Read to the end, line by line.
    QTRY_VERIFY_WITH_TIMEOUT(!speaker.isReading(), 30000);
    QCOMPARE(unavailable.size(), 0);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).at(0).toInt(), 14);
    QCOMPARE(reading.size(), 2);
    // Started again and stopped on its first line.
    QVERIFY(speaker.read(quiet));
    QCOMPARE(lines.size(), 3);
    speaker.stop();
    QVERIFY(!speaker.isReading());
    QTest::qWait(200);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(reading.size(), 4);
}

QTEST_MAIN(TestPoemSpeaker)
#include "tst_poemspeaker.moc"
