// A child process of the import tests, to be killed midway: it opens the default database of
// the program INI it is given and imports every picture file of a folder (sorted by name). It
// prints "bild <n>" each time the run has taken n files and, once n reaches the stop count,
// "halt", and then waits without end for the test's SIGKILL, so the test kills it at a known
// point of the run. Without a stop count it runs to its end and prints "fertig <stored>".
//
// With "--scanner" in place of the folder it scans the feeder of SANE's "test:0" (grey, 8 bit,
// 50 dpi; the configuration comes from SANE_CONFIG_DIR) into that database instead: after the
// n-th page was taken (held in the open batch, its file beside the store) it prints
// "gezeigt <pictures shown so far>" and, at the stop count, "halt" and waits for its SIGKILL.
// A read delay in microseconds may follow the stop count.
//
// korvinax_importkind <program INI> <picture folder> [stop count]
// korvinax_importkind <program INI> --scanner <stop count> [read delay]

#include "admin/BildImport.h"
#include "admin/ScannerBefehle.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// Flushes what was printed; at the stop count prints "halt" and waits for the test's SIGKILL.
void haltOderWeiter(int n, int halt)
{
    if (halt > 0 && n >= halt) {
        std::printf("halt\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::fflush(stdout);
}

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
        haltOderWeiter(n, halt);
    }

private:
    int m_zuletzt = 0;
};

// Stops inside the batch: after the page was taken and before its commit.
class HaltScanner : public CScannerBefehle
{
public:
    using CScannerBefehle::CScannerBefehle;
    int halt = 0;
    CBildArray* pListe = nullptr;

    void OnImageReceived(const QImage& bild) override
    {
        CScannerBefehle::OnImageReceived(bild);
        ++m_n;
        std::printf("bild %d\ngezeigt %d\n", m_n, int(pListe->GetSize()));
        haltOderWeiter(m_n, halt);
    }

private:
    int m_n = 0;
};

void setzen(CScannerBefehle& scanner, const char* name, const QVariant& wert)
{
    scanner::ScannerHandle& quelle = scanner.Source();
    quelle.setValue(quelle.option(QString::fromLatin1(name)).index, wert);
}

int scannen(CKuvo& kuvo, int halt, int verzoegerung)
{
    CBildArray liste;
    HaltScanner scanner(kuvo, liste, {}, nullptr);
    scanner.halt = halt;
    scanner.pListe = &liste;
    if (!scanner.InitTwain() || !scanner.OpenSource(QStringLiteral("test:0"))) {
        std::fprintf(stderr, "Scanner nicht geöffnet\n");
        return 4;
    }
    setzen(scanner, "source", QStringLiteral("Automatic Document Feeder"));
    setzen(scanner, "mode", QStringLiteral("Gray"));
    setzen(scanner, "depth", 8);
    setzen(scanner, "resolution", 50.0);
    if (verzoegerung > 0) {
        setzen(scanner, "read-delay", true);
        setzen(scanner, "read-delay-duration", verzoegerung);
    }
    scanner.Acquire(-1, nullptr);
    scanner.TransferImages();
    QEventLoop schleife;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, &schleife, [&] {
        if (!scanner.IsTransferring())
            schleife.quit();
    });
    takt.start(5);
    schleife.exec();
    std::printf("fertig %d\n", int(liste.GetSize()));
    std::fflush(stdout);
    scanner.CloseSource();
    liste.DeleteAll(true);
    return 0;
}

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
    if (argumente[2] == QLatin1String("--scanner")) {
        const int nErgebnis = scannen(kuvo, melder.halt, argumente.size() > 4 ? argumente[4].toInt() : 0);
        kuvo.Close();
        return nErgebnis;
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
