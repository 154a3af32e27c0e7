// Another running instance for the recovery tests: keeps a journal of a small tape in the
// folder given, says "written PATH" once it is on disk, and runs until it is killed.
#include "document/RecoveryJournal.h"
#include "support/Journals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    quorvane::document::RecoveryJournal journal(QString::fromLocal8Bit(argv[1]), {},
                                                std::chrono::milliseconds(0));
    QObject::connect(&journal, &quorvane::document::RecoveryJournal::Written, &app, [&journal] {
        std::printf("written %s\n", qPrintable(journal.JournalPath()));
        std::fflush(stdout);
    });
    QObject::connect(&journal, &quorvane::document::RecoveryJournal::Failed, &app,
                     [](const QString& sentence) {
                         std::printf("failed %s\n", qPrintable(sentence));
                         std::fflush(stdout);
                     });
    quorvane::testing::KeepTape(journal, "12\r\n+\r\n30",
                                QStringLiteral("/home/est/child.quorvane"), true);
    return app.exec();
}
