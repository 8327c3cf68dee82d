/*
 * Runs the application, its translator kept alive throughout the event loop.
 */
#include "app/startlumo.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator translator;
    startLumo(app, translator);
    return app.exec();
}
