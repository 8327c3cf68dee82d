#include "LumoMainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *window = new LumoMainWindow(nullptr, "Lumo Main Window");
    window->setWindowTitle(QStringLiteral("Lumo"));
    window->show();
    return app.exec();
}
