// A reader typing at the desk, for tst_drafts to kill: connects as the reader does, then
// types one character of a poem into a DraftKeeper every `interval` ms, saying on its
// standard output the draft's id, then "typed N" after each character. It ends by itself
// after a minute, should nobody kill it.
#include "app/connectdatabase.h"
#include "drafts/DraftKeeper.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int interval = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    if (!connectDatabase())
        return 2;
    DraftKeeper keeper;
    const QString poem = QStringLiteral("白日依山尽黄河入海流欲穷千里目更上一层楼");
    QString text;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        text += poem.at(text.size() % poem.size());
        keeper.setText(QStringLiteral("登鹳雀楼"), text);
        if (text.size() == 1)
            std::printf("id %lld\n", static_cast<long long>(keeper.current().id));
        std::printf("typed %lld\n", static_cast<long long>(text.size()));
        std::fflush(stdout);
    });
    typing.start(interval);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
