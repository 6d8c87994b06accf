// Program entry of Tessaly.
#include "app/MainWindow.h"
#include "app/ProgramFolder.h"
#include "document/raster/ResourceThread.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tessaly"));
    application.setApplicationDisplayName(QStringLiteral("Tessaly"));
    // Trims decoded pictures that have not been used recently, for the whole session.
    tessaly::document::TdtpResourceThread::Instance().Start();
    int status = 0;
    {
        tessaly::app::TForm1 window(tessaly::app::ProgramFolder());
        window.show();
        status = application.exec();
    }
    tessaly::document::TdtpResourceThread::Instance().Stop();
    return status;
}
