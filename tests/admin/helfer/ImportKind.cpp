// A child process of the import tests, to be killed midway: it opens the default database of
// the program INI it is given and imports every picture file of a folder (sorted by name). It
// prints "bild <n>" each time the run has taken n files and, once n reaches the stop count,
// "halt", and then waits without end for the test's SIGKILL, so the test kills it at a known
// point of the run. Without a stop count it runs to its end and prints "fertig <stored>".
//
// korvinax_importkind <program INI> <picture folder> [stop count]

#include "admin/BildImport.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <unistd.h>

namespace {

class Melder : public RecordingFeedback
{
public:
    int halt = 0;

    void FortschrittPos(int n) override
    {
        if (n <= m_zuletzt)
            return;
        m_zuletzt = n;
        std::printf("bild %d\n", n);
        if (halt > 0 && n >= halt) {
            std::printf("halt\n");
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
        std::fflush(stdout);
    }

private:
    int m_zuletzt = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() < 3) {
        std::fprintf(stderr, "korvinax_importkind <INI> <Ordner> [Halt]\n");
        return 2;
    }
    PrivateProfile ini(argumente[1]);
    Melder melder;
    melder.halt = argumente.size() > 3 ? argumente[3].toInt() : 0;
    CoreServices dienste;
    dienste.ui.feedback = &melder;
    dienste.document.programProfile = &ini;
    dienste.settings.progressInterval = 0;
    dienste.settings.thumbnailBudget = qint64(1) << 30;
    CoreServices::Scope scope(dienste);

    CKuvo kuvo;
    if (!kuvo.Open() || kuvo.IsReadOnly()) {
        std::fprintf(stderr, "Datenbank nicht geöffnet\n");
        return 3;
    }
    QStringList pfade;
    const QDir ordner(argumente[2]);
    for (const QString& name : ordner.entryList(QDir::Files, QDir::Name))
        pfade.append(ordner.filePath(name));
    CBildArray liste;
    CBildImport import(kuvo, liste);
    const CBildImport::Ergebnis ergebnis = import.ImportBilder(pfade);
    std::printf("fertig %d\n", ergebnis.gespeichert);
    std::fflush(stdout);
    liste.DeleteAll(true);
    kuvo.Close();
    return 0;
}
