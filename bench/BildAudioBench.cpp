// The picture view's audio marks while paging: Page Down through 100,000 pictures of a linking
// database, each page painted offscreen at 1280 x 800 with thumbnails of edge 100 (about 88
// cells a page).
//
// seite_ab_marken/ours: the marks on ("Bildspezifische Audiodateien kennzeichnen"): every new
//   cell asks whether its picture has a sound.
// seite_ab_marken/reference: the same paging with the marks off (goal: ours at most 1.2 times).
//
// The database is made through the program's own API: 100 folders of 1,000 picture files
// each, every tenth picture with a ".wav" of its name beside it and every hundredth with an
// ".MP3" written in capitals (a sound copied from Windows), the records pointing at the files,
// read into the shown list by CKuvo::ReadAll. The folders' times are set an hour back, as a
// collection's folders are. The stored thumbnails come from an in-memory table of JPEGs as the
// database keeps them, and the budget of held thumbnails is 300 of them, so each page reads
// its thumbnails anew in both runs. Both runs keep their view between repetitions and go on
// paging where the last repetition stopped, so the marks meet folders they have not seen.
//
// After the timed runs ours checks the page it painted last: the mark, pixel for pixel
// bitmap 365, on exactly the cells whose picture has a sound ("marken_je_seite" counts them).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "bench/ThumbnailVorrat.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/CoreServices.h"
#include "core/services/ViewHints.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/AudioSymbol.h"
#include "shell/views/BildView.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

constexpr QSize kFenster(1280, 800);
constexpr QSize kKante(100, 100);
constexpr QSize kThumbnail(100, 75);
constexpr int kOrdner = 100;
constexpr int kJeOrdner = 1000;
constexpr qint64 kBudget = 300LL * 100 * 75 * 4;

/// Picture `i` (0-based) of a folder has a sound: every tenth a ".wav", every hundredth an ".MP3".
bool hatTon(int i)
{
    return i % 10 == 0 || i % 100 == 55;
}

QImage thumbnail(int i)
{
    QImage bild(kThumbnail, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient verlauf(0, 0, kThumbnail.width(), kThumbnail.height());
    verlauf.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
    verlauf.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 120));
    p.fillRect(bild.rect(), verlauf);
    return bild;
}

/// The folders of pictures and sounds, the linking database over them, registered in a
/// private program INI, and the services of the whole run.
struct Sammlung
{
    QTemporaryDir tmp;
    std::unique_ptr<PrivateProfile> ini;
    ThumbnailVorrat speicher { thumbnail };
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;
    QString strKey;
    QString fehler;

    Sammlung()
    {
        ini = std::make_unique<PrivateProfile>(tmp.filePath(QStringLiteral("Korvinax.ini")));
        dienste = CoreServices::current();
        dienste.document.programProfile = ini.get();
        dienste.document.pictureDocument = &speicher;
        dienste.settings.thumbnailBudget = kBudget;
        scope = std::make_unique<CoreServices::Scope>(dienste);

        const QString strDb = tmp.filePath(QStringLiteral("Verweise"));
        QDir().mkpath(strDb);
        const QString strDatei = CKuvo::MakeDatenbankFileName(strDb + u'/', true);
        if (!CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Verweise"), false, QString(), true)) {
            fehler = QStringLiteral("the database could not be made");
            return;
        }
        CKuvoSQLite db;
        if (!db.Open(strDatei, false, false) || !db.BeginTransaction()) {
            fehler = QStringLiteral("the database could not be opened");
            return;
        }
        const time_t vorEinerStunde = std::time(nullptr) - 3600;
        CBild bild;
        bild.SetExtention(u"jpg");
        bild.SetBildSize(4000, 3000);
        for (int o = 0; o < kOrdner; ++o) {
            const QString strOrdner = tmp.filePath(QStringLiteral("Fotos/%1").arg(2000 + o));
            QDir().mkpath(strOrdner);
            for (int i = 0; i < kJeOrdner; ++i) {
                const QString strBild
                    = strOrdner + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
                QFile(strBild).open(QIODevice::WriteOnly);
                if (i % 10 == 0)
                    QFile(strBild.chopped(4) + QStringLiteral(".wav")).open(QIODevice::WriteOnly);
                else if (i % 100 == 55)
                    QFile(strBild.chopped(4) + QStringLiteral(".MP3")).open(QIODevice::WriteOnly);
                bild.SetText(strBild, CBild::TEXT_DATEINAME);
                bild.m_nKey = 0;
                db.AddBild(bild);
            }
            const utimbuf zeiten { vorEinerStunde, vorEinerStunde };
            ::utime(QFile::encodeName(strOrdner).constData(), &zeiten);
        }
        if (!db.CommitTransaction()) {
            fehler = QStringLiteral("the pictures could not be stored");
            return;
        }
        db.Close();

        strKey = sammlungRegistrieren(QStringLiteral("Verweise"), strDb, true);
    }
};

Sammlung& sammlung()
{
    static Sammlung s;
    return s;
}

/// A document whose shown list holds the database's pictures and a picture view over it,
/// laid out as a grid in a window of kFenster; the marks on or off.
struct Aufbau
{
    std::unique_ptr<CKorvinaxDoc> doc;
    std::unique_ptr<CBildView> view;
    QImage ziel { kFenster, QImage::Format_ARGB32_Premultiplied };
    QString fehler;

    explicit Aufbau(bool bMarken)
    {
        Sammlung& s = sammlung();
        if (!s.fehler.isEmpty()) {
            fehler = s.fehler;
            return;
        }
        doc = std::make_unique<CKorvinaxDoc>();
        CBildArray& bilder = doc->GetBilder();
        s.speicher.pListe = &bilder;
        CKuvo kuvo;
        if (!kuvo.OpenDatenbank(s.strKey, true) || !kuvo.ReadAll(bilder, 0)
            || bilder.GetSize() != kOrdner * kJeOrdner) {
            fehler = QStringLiteral("the database's pictures were not read");
            return;
        }
        kuvo.Close();
        for (CBild* pBild : bilder)
            pBild->SetThumbnailSize(kThumbnail.width(), kThumbnail.height());
        view = std::make_unique<CBildView>(*doc);
        CBildView::Anschluss a;
        a.thumbnailZelle = [] { return kKante; };
        view->SetAnschluss(a);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(kFenster);
        view->show();
        doc->AddView(view.get());
        view->OnInitialUpdate();
        doc->UpdateAllViews(nullptr, ViewHint::LISTE);
        view->SetAudioSymbol(bMarken);
        malen();
    }

    void malen() { view->viewport()->render(&ziel, QPoint(), QRegion(), QWidget::DrawChildren); }

    void seiteAb()
    {
        QScrollBar& leiste = *view->verticalScrollBar();
        leiste.setValue(leiste.value() >= leiste.maximum() ? 0 : leiste.value() + leiste.pageStep());
        malen();
    }

    /// The cells of the page painted last that show bitmap 365 and the cells whose picture
    /// has a sound, or where they first part.
    struct Marken
    {
        int nGezeigt = 0;
        int nMitTon = 0;
        std::string abweichung;
    };
    Marken marken() const
    {
        Marken m;
        const QImage marke = CAudioSymbol::Bitmap().convertToFormat(ziel.format());
        const QRect sichtbar(view->GetScrollPosition(), view->viewport()->size());
        const CBildArray& bilder = doc->GetBilder();
        for (qsizetype k = 0; k < bilder.GetSize(); ++k) {
            const QRect zelle = view->GetZellRect(k);
            if (!sichtbar.contains(zelle))
                continue;
            const QPoint ecke
                = zelle.topLeft() - sichtbar.topLeft() + QPoint(view->GetRahmen(), view->GetRahmen());
            const bool bGezeigt = ziel.copy(QRect(ecke, marke.size())) == marke;
            const bool bTon = hatTon(int(k % kJeOrdner));
            m.nGezeigt += bGezeigt;
            m.nMitTon += bTon;
            if (bGezeigt != bTon && m.abweichung.empty())
                m.abweichung = "cell " + std::to_string(k) + (bTon ? " lacks its mark" : " has a mark");
        }
        return m;
    }
};

/// The two runs' views, kept between repetitions; freed before the application ends.
std::unique_ptr<Aufbau> g_aufbauten[2];

void blaettern(benchmark::State& state, bool bMarken)
{
    std::unique_ptr<Aufbau>& a = g_aufbauten[bMarken];
    if (!a)
        a = std::make_unique<Aufbau>(bMarken);
    if (!a->fehler.isEmpty()) {
        state.SkipWithError(qPrintable(a->fehler));
        return;
    }
    sammlung().speicher.pListe = &a->doc->GetBilder();
    for (auto _ : state)
        a->seiteAb();
    if (!bMarken)
        return;
    Aufbau::Marken m = a->marken();
    if (Planted("count"))
        ++m.nGezeigt;
    state.counters["marken_je_seite"] = m.nGezeigt;
    Check(state, m.abweichung.empty(), m.abweichung)
        && Check(state, m.nMitTon > 0, "the last page shows no picture with a sound")
        && CheckEqual(state, m.nGezeigt, m.nMitTon, "cells showing the audio mark");
}

void BM_seite_ab_marken_ours(benchmark::State& state)
{
    blaettern(state, true);
}

void BM_seite_ab_marken_reference(benchmark::State& state)
{
    blaettern(state, false);
}

} // namespace

BENCHMARK(BM_seite_ab_marken_ours)->Name("seite_ab_marken/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_seite_ab_marken_reference)->Name("seite_ab_marken/reference")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    for (std::unique_ptr<Aufbau>& a : g_aufbauten)
        a.reset();
    return nErgebnis;
}
