// The reference for start-up figures: a bare Qt Widgets window of the calculator's shape (a
// menu bar, a text box, a small box, 29 flat buttons and a label), with no logic at all.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(&window);
    menu->addAction(QStringLiteral("&Copy"));
    QMenu* help = menu->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Topics"));
    layout->setMenuBar(menu);
    auto* client = new QWidget(&window);
    client->setFixedSize(381, 369);
    layout->addWidget(client);
    auto* text = new QPlainTextEdit(QStringLiteral("0\n"), client);
    text->setGeometry(8, 8, 365, 153);
    auto* memory = new QLineEdit(client);
    memory->setGeometry(8, 168, 57, 25);
    for (int i = 0; i < 29; ++i) {
        auto* key = new QPushButton(QString::number(i), client);
        key->setFlat(true);
        key->setGeometry(72 + (i % 5) * 60, 168 + (i / 5) * 28, 57, 25);
    }
    auto* status = new QLabel(QStringLiteral("Status"), client);
    status->setGeometry(8, 328, 365, 33);
    window.show();
    return app.exec();
}
