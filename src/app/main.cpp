#include "app/ExportSheetCommand.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quirlon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUIRLON_VERSION));
    if (app.arguments().contains(QStringLiteral("--export-sheet")))
        return RunExportSheet(app.arguments().mid(1));
    QTextStream(stdout) << "Quirlon " << QCoreApplication::applicationVersion() << "\n"
                        << "usage: quirlon [profile] input... out.qbj\n";
    return 0;
}
