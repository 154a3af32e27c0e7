// Writes the pictures in docs/: the main window after the typical calculation
// (12 + Approx. with 10, 5, =), the splash, the Getting Started help topic, the window with the
// keyboard focus on a key, the correction dialog, the window in a dark palette, and with
// --scale2 the window at a scale factor of 2; with --breakdown the Range Breakdown window of an
// estimate, in the default and in a dark palette; with --named an estimate with named items and
// line numbers, in both palettes. Run it under Xvfb or the offscreen platform:
//   quorvane_screenshot OUTPUT_FOLDER [--scale2 | --breakdown | --named]
#include "app/AboutSplash.h"
#include "presentation/KeyTable.h"
#include "ui/FlatKey.h"
#include "ui/MainWindow.h"
#include "ui/breakdown/BreakdownWindow.h"
#include "ui/dialogs/CorrectDialog.h"
#include "ui/dialogs/Questions.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The margin dialog answered with 10 at once; every other question as a person would see it.
class AnsweredQuestions : public quorvane::ui::DialogQuestions {
public:
    AnsweredQuestions() : DialogQuestions(nullptr) {}
    std::optional<std::string> AskMargin(int) override { return "10"; }
};

std::unique_ptr<quorvane::ui::MainWindow> TypicalWindow() {
    static AnsweredQuestions answers;
    // The help as the program finds it in the build tree.
    auto window = std::make_unique<quorvane::ui::MainWindow>(
        QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/../app")}, &answers);
    window->show();
    for (char c : std::string("12+a5="))
        window->RunKey(*quorvane::MapCharacter(static_cast<unsigned char>(c)));
    return window;
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(225, 225, 225));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    p.setColor(QPalette::Text, QColor(225, 225, 225));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(225, 225, 225));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, QColor(225, 225, 225));
    p.setColor(QPalette::Highlight, QColor(61, 142, 230));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(80, 80, 85));
    p.setColor(QPalette::Midlight, QColor(70, 70, 75));
    p.setColor(QPalette::Dark, QColor(25, 25, 28));
    p.setColor(QPalette::Mid, QColor(40, 40, 44));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// An estimate with a range solution and its breakdown window open beside it.
std::unique_ptr<quorvane::ui::MainWindow> EstimateWithBreakdown() {
    auto window = std::make_unique<quorvane::ui::MainWindow>(QStringList{});
    window->show();
    window->Doc().PasteText(
        QStringLiteral("Between 3 and 5\r\n*\r\nBetween 700 and 900\r\nPossibly +\r\n"
                       "2,000\r\n+\r\nApproximately 1,500 (+-10%)\r\n-\r\n"
                       "Between 100 and 400\r\nPossibly *\r\n1.1"));
    window->RunKey(quorvane::Key::Equals);
    window->ShowBreakdown();
    window->Breakdown()->SettleAll();
    window->Breakdown()->resize(760, 560);
    return window;
}

// A kitchen estimate with named items, one name too long for its line, and line numbers shown.
std::unique_ptr<quorvane::ui::MainWindow> NamedEstimate() {
    auto window = std::make_unique<quorvane::ui::MainWindow>(QStringList{});
    window->show();
    window->Doc().PasteText(QStringLiteral(
        "Between 3,200 and 4,100\tcabinets\r\n+\r\nApproximately 850 (+-10%)\tworktop\r\n"
        "+\r\nBetween 300 and 500\ttiles for the splashback and the floor by the window\r\n"
        "+\r\n2,400\tlabour\r\nPossibly *\r\n1.1\tcontingency"));
    window->RunKey(quorvane::Key::Equals);
    window->findChild<QAction*>(QStringLiteral("mnuLineNumbers"))->trigger();
    return window;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool scale2 = argc > 2 && std::strcmp(argv[2], "--scale2") == 0;
    const bool breakdown = argc > 2 && std::strcmp(argv[2], "--breakdown") == 0;
    const bool named = argc > 2 && std::strcmp(argv[2], "--named") == 0;
    if (scale2)
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    // Its windows are not the user's: their crash journals go to a folder of their own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    // No key under the pointer, so none shows its hover edge.
    QCursor::setPos(0, 0);
    if (breakdown) {
        auto light = EstimateWithBreakdown();
        QTimer::singleShot(300, &app, [&] {
            bool ok = light->Breakdown()->grab().save(out + QStringLiteral("/breakdown.png"));
            QApplication::setPalette(DarkPalette());
            auto dark = EstimateWithBreakdown();
            QApplication::processEvents();
            ok = dark->Breakdown()->grab().save(out + QStringLiteral("/breakdown-dark.png")) && ok;
            std::printf("%s\n", ok ? "written" : "could not write the pictures");
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    if (named) {
        auto light = NamedEstimate();
        QTimer::singleShot(300, &app, [&] {
            bool ok = light->grab().save(out + QStringLiteral("/named-estimate.png"));
            QApplication::setPalette(DarkPalette());
            auto dark = NamedEstimate();
            QApplication::processEvents();
            ok = dark->grab().save(out + QStringLiteral("/named-estimate-dark.png")) && ok;
            std::printf("%s\n", ok ? "written" : "could not write the pictures");
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    auto window = TypicalWindow();
    window->move(200, 200);
    if (scale2) {
        QTimer::singleShot(300, &app, [&] {
            const bool ok = window->grab().save(out + QStringLiteral("/main-window-scale2.png"));
            std::printf("%s\n", ok ? "written" : "could not write the picture");
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }

    quorvane::AboutSplash splash(true, 60000);
    splash.show();
    window->ShowGettingStarted();

    QTimer::singleShot(300, &app, [&] {
        bool ok = window->grab().save(out + QStringLiteral("/main-window.png"));
        ok = splash.grab().save(out + QStringLiteral("/splash.png")) && ok;
        if (QWidget* help = window->Help().Viewer())
            ok = help->grab().save(out + QStringLiteral("/help.png")) && ok;

        // The keyboard focus on MS, as Tab brings it there.
        QApplication::setActiveWindow(window.get());
        auto* ms = window->findChild<quorvane::ui::FlatKey*>(QStringLiteral("cmdMemorySave"));
        ms->setFocus(Qt::TabFocusReason);
        ok = window->grab().save(out + QStringLiteral("/focus-key.png")) && ok;
        ms->clearFocus();

        // Correct Entry, opened for the 1,500 of "1,500 + 300 =", named "cabinets".
        {
            quorvane::ui::MainWindow tape({});
            tape.show();
            tape.Doc().PasteText(QStringLiteral("1,500\r\n+\r\n300\r\n=\r\n1,800"));
            quorvane::ui::CorrectDialog correct(tape.Doc().Calc().State().Entries[0], false, &tape,
                                                QStringLiteral("Correct line 1: 1,500"));
            correct.AddNameBox("cabinets");
            correct.txtX->setText(QStringLiteral("1,200"));
            correct.show();
            QApplication::processEvents();
            ok = correct.grab().save(out + QStringLiteral("/correct-entry.png")) && ok;
        }

        QApplication::setPalette(DarkPalette());
        auto dark = TypicalWindow();
        QApplication::processEvents();
        ok = dark->grab().save(out + QStringLiteral("/main-window-dark.png")) && ok;
        std::printf("%s\n", ok ? "written" : "could not write the pictures");
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
