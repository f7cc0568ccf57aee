// Filling the additional-data window "Weitere Bilddaten" for one picture, as the text pane's
// selection hint (12) does at every step through the grid, with the picture's ten thesaurus
// terms looked up in a "Thesaurus.txt" of 20,000 terms, in one run against the plain work.
//
// "fuellen/ours" hands the open window hint 12 for two pictures of a SQLite database in turn:
// the store step finds nothing changed, then the window shows the picture (texts, dates, medium,
// codes, the terms' text, all 19 controls enabled). "fuellen/reference" asks a PrivateProfile
// held open on the same thesaurus file for the same ten keys and sets the values of a form with
// the same 19 controls directly. Goal: ours at most 1.2 times the reference.
//
// The files' times lie an hour back, so that neither side reads the bytes again because a file
// was just written. After the timed runs each side's fields are checked against the picture.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "core/services/ViewHints.h"
#include "core/util/UtilDatum.h"
#include "search/DlgTextViewZusatz.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <array>
#include <memory>
#include <vector>

namespace {

// Thesaurus terms get the numbers 1 to 20000, so each number fits the quint16 entries of a
// picture's term list.
constexpr int kTerme = 20000;
constexpr int kIds = 10;

// Holds the data and the open window that both benchmarks share, all made in the constructor and
// therefore outside the timed loops. The member order matters: members are destroyed from last to
// first, so the window goes before the pictures and the database object to which it was given
// plain pointers.
struct Umgebung
{
    EinzelSammlung sammlung;
    CKuvo kuvo;
    std::vector<std::unique_ptr<CBild>> bilder;
    QString strThesaurus;
    std::unique_ptr<CDlgTextViewZusatz> fenster;

    Umgebung()
    {
        sammlung.einrichten(QStringLiteral("bilddaten2"), 2);
        // The thesaurus and the value lists in the keyword folder.
        QStringList pfade;
        QList<int> nummern;
        // Each i gives a different three-level path: 40 areas with 10 themes of 50 terms make
        // 20000. For i = 12345 the parts are 12345 / 500 = 24, 246 % 10 = 6 and 12345 % 50 = 45,
        // stored under number 12346.
        for (int i = 0; i < kTerme; ++i) {
            pfade.append(QStringLiteral("Gebiet %1|Thema %2|Begriff %3 \u00fcber B\u00e4ume")
                             .arg(i / 500)
                             .arg(i / 50 % 10)
                             .arg(i % 50));
            nummern.append(i + 1);
        }
        strThesaurus = ThesaurusDatei::GetThesaurusFileName();
        ThesaurusDatei::SpeichereBegriffe(strThesaurus, nummern, pfade);
        QFile keyWort(CBilddatenhelper::GetKeyWortIniPath());
        keyWort.open(QIODevice::WriteOnly);
        // Every section gets the codes 0 to 19. The codes given to the pictures below run from 2
        // to 7, so each has an entry to select.
        for (const char* abschnitt : { "BILDTYP", "AUFNAHME", "BEWERTUNG", "FOTOGRAF", "RECHTE" }) {
            keyWort.write(QByteArray("[") + abschnitt + "]\r\n");
            for (int code = 0; code < 20; ++code)
                keyWort.write(QByteArray::number(code) + "=Eintrag " + QByteArray::number(code) + "\r\n");
        }
        // Closing writes out what is still buffered; a write after the time is set back below
        // would make the file new again.
        keyWort.close();
        const QDateTime vorher = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& strDatei : { strThesaurus, keyWort.fileName() }) {
            QFile f(strDatei);
            // setFileTime needs an open file, and ReadWrite, unlike WriteOnly alone, keeps the
            // contents just written.
            f.open(QIODevice::ReadWrite);
            f.setFileTime(vorher, QFileDevice::FileModificationTime);
        }

        kuvo.OpenDatenbank(sammlung.strKey, true);
        // The fixed seed gives the same term numbers in every run, so that runs stay comparable.
        QRandomGenerator zufall(4711);
        // The values set below depend on nKey, so a change of picture gives the controls new
        // values. Within one picture the five codes also differ from each other (2, 3, 4, 5, 6 for
        // key 1), so two mixed-up combo boxes would show in the check. If a read fails the list
        // stays short, and bereit() makes both benchmarks skip.
        for (qint64 nKey = 1; nKey <= 2; ++nKey) {
            std::unique_ptr<CBild> pBild = kuvo.ReadBild(QString(), nKey);
            if (!pBild)
                break;
            pBild->SetText(QStringLiteral("Best.-Nr. %1").arg(nKey), CBild::TEXT_BESTELLNUMMER);
            pBild->SetText(QStringLiteral("Nutzer %1").arg(nKey), 11);
            pBild->SetText(QStringLiteral("Erfasst vom Archiv, Mappe %1").arg(nKey), 12);
            pBild->SetErfDatum(COleDateTime(2021, 3, int(nKey), 9, 15, 0));
            pBild->m_nMedium = quint8(nKey);
            pBild->m_nBildtyp = quint8(nKey + 1);
            pBild->m_nAufnahme = quint8(nKey + 2);
            pBild->m_nBewertung = quint8(nKey + 3);
            pBild->m_nFotograf = quint8(nKey + 4);
            pBild->m_nRechte = quint8(nKey + 5);
            pBild->m_Thesaurus.clear();
            // The upper bound of bounded() is exclusive, so kTerme + 1 lets the numbers run from 1
            // to 20000, just those in the thesaurus. A number may occur twice.
            for (int i = 0; i < kIds; ++i)
                pBild->m_Thesaurus.append(quint16(zufall.bounded(1, kTerme + 1)));
            bilder.push_back(std::move(pBild));
        }
        SuchDienste dienste;
        dienste.pKuvo = &kuvo;
        fenster = std::make_unique<CDlgTextViewZusatz>(dienste);
        fenster->ShowModeless(nullptr);
    }

    bool bereit() const { return bilder.size() == 2 && fenster->GetWindow() && kuvo.IsOpen(); }
};

// Set in main before the benchmarks run, since they receive nothing but their state; it points to
// a local of main that outlives the run.
Umgebung* g_pUmgebung = nullptr;

QString datumsText(const COleDateTime& d)
{
    return CUtilDatum::FormatDateTime(d, true);
}

/// What the window and the reference show of a picture, for the checks.
struct Anzeige
{
    std::array<QString, 6> texte; // slots 9 to 12, Datum, ErfDatum
    std::array<int, 5> codes {};
    int nMedium = 0;
    QString strThesaurus;

    bool operator==(const Anzeige&) const = default;
};

// Builds the expected values straight from the picture. The thesaurus text stays empty here, so
// each benchmark must deal with that field before comparing, because operator== covers it too.
Anzeige erwartet(const CBild& bild)
{
    Anzeige a;
    for (int i = 0; i < 4; ++i)
        a.texte[size_t(i)] = bild.GetText(9 + i);
    a.texte[4] = datumsText(bild.m_Datum);
    a.texte[5] = datumsText(bild.m_ErfDatum);
    a.codes = { bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung, bild.m_nFotograf, bild.m_nRechte };
    a.nMedium = bild.m_nMedium;
    return a;
}

// The positions tie the controls to Anzeige: entry i of kEdits belongs to texte[i], entry i of
// kCombos to codes[i], and entry i of kChecks to bit i of nMedium. Thus 2700 holds Datum and 2696
// ErfDatum, although the numbers are not in rising order.
constexpr std::array<int, 6> kEdits = { 2693, 2694, 2695, 2698, 2700, 2696 };
constexpr std::array<int, 5> kCombos = { 2707, 2708, 2709, 2710, 2711 };
constexpr std::array<int, 3> kChecks = { 2704, 2705, 2706 };
constexpr std::array<int, 4> kKnoepfe = { 2703, 2726, 2736, 2737 };

// Reads the window and the reference form alike, as both name their controls "ctl_" plus number.
// Each control must exist with the type asked for: findChild returns null otherwise, and the
// result is used at once.
Anzeige abgelesen(QWidget& form)
{
    Anzeige a;
    for (size_t i = 0; i < kEdits.size(); ++i)
        a.texte[i] = form.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(kEdits[i]))->text();
    // The code is taken from the entry's data, not from its position in the list.
    for (size_t i = 0; i < kCombos.size(); ++i)
        a.codes[i]
            = form.findChild<QComboBox*>(QStringLiteral("ctl_%1").arg(kCombos[i]))->currentData().toInt();
    // Boxes 0 and 2 checked give 1 | 4 = 5.
    for (size_t i = 0; i < kChecks.size(); ++i)
        if (form.findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(kChecks[i]))->isChecked())
            a.nMedium |= 1 << i;
    a.strThesaurus = form.findChild<QPlainTextEdit*>(QStringLiteral("ctl_2701"))->toPlainText();
    return a;
}

void FuellenOurs(benchmark::State& state)
{
    Umgebung& u = *g_pUmgebung;
    if (!u.bereit()) {
        state.SkipWithError("no window or pictures");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The two pictures alternate, so each step has to show a picture other than the one
        // before.
        u.fenster->UpdateFromView(ViewHint::AUSWAHL, u.bilder[size_t(n++ % 2)].get());
        benchmark::DoNotOptimize(u.fenster->GetBild());
    }
    // Taken from the window itself, so the check needs no reckoning of which picture came last.
    const CBild& letztes = *u.fenster->GetBild();
    Anzeige soll = erwartet(letztes);
    ThesaurusDatei::GetThesaurusText(letztes.m_Thesaurus.constData(), kIds, soll.strThesaurus, true);
    // The plain text edit returns its lines separated by a bare line feed, so the expected text
    // must be brought to the same form.
    soll.strThesaurus.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Check(state, abgelesen(*u.fenster->content()) == soll, "the window shows other values");
    // The hint first runs the store step on the picture shown before; the flag must stay clear, as
    // nobody edited a control.
    Check(state, !(letztes.m_nFlags & CDlgTextViewZusatz::FLAG_UNGESPEICHERT),
        "a mere visit changed the picture");
}

void FuellenReference(benchmark::State& state)
{
    Umgebung& u = *g_pUmgebung;
    if (!u.bereit()) {
        state.SkipWithError("no pictures");
        return;
    }
    // The same 19 controls on a plain form, the combo boxes with the same entries.
    QWidget form;
    std::array<QLineEdit*, 6> edits {};
    for (size_t i = 0; i < kEdits.size(); ++i) {
        edits[i] = new QLineEdit(&form);
        edits[i]->setObjectName(QStringLiteral("ctl_%1").arg(kEdits[i]));
    }
    std::array<QComboBox*, 5> combos {};
    for (size_t i = 0; i < kCombos.size(); ++i) {
        combos[i] = new QComboBox(&form);
        combos[i]->setObjectName(QStringLiteral("ctl_%1").arg(kCombos[i]));
        // The code is stored as the entry's data, which findData in the timed loop and currentData
        // in abgelesen both rely on.
        for (int code = 0; code < 20; ++code)
            combos[i]->addItem(QStringLiteral("Eintrag %1").arg(code), code);
    }
    std::array<QCheckBox*, 3> checks {};
    for (size_t i = 0; i < kChecks.size(); ++i) {
        checks[i] = new QCheckBox(&form);
        checks[i]->setObjectName(QStringLiteral("ctl_%1").arg(kChecks[i]));
    }
    auto* pThesaurus = new QPlainTextEdit(&form);
    pThesaurus->setObjectName(QStringLiteral("ctl_2701"));
    std::array<QPushButton*, 4> knoepfe {};
    // The buttons need no object names, since they are only enabled and never read back.
    for (size_t i = 0; i < kKnoepfe.size(); ++i)
        knoepfe[i] = new QPushButton(&form);
    form.show();

    // Made once before the loop, so the timed part holds the ten key lookups but not the
    // construction of the profile.
    const PrivateProfile ini(u.strThesaurus);
    const QString abschnitt = QStringLiteral("Thesaurus");
    int n = 0;
    // Lives outside the loop because the check needs the last picture's terms; clearing it at each
    // step keeps it at ten entries.
    QStringList terme;
    for (auto _ : state) {
        const CBild& bild = *u.bilder[size_t(n++ % 2)];
        terme.clear();
        for (const quint16 id : bild.m_Thesaurus)
            terme.append(ini.GetString(abschnitt, QString::number(id)));
        for (int i = 0; i < 4; ++i)
            edits[size_t(i)]->setText(bild.GetText(9 + i));
        edits[4]->setText(datumsText(bild.m_Datum));
        edits[5]->setText(datumsText(bild.m_ErfDatum));
        const int codes[5]
            = { bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung, bild.m_nFotograf, bild.m_nRechte };
        // findData turns the code into a position; for a code without an entry it would return -1,
        // which leaves the box with no selection.
        for (size_t i = 0; i < combos.size(); ++i)
            combos[i]->setCurrentIndex(combos[i]->findData(codes[i]));
        for (size_t i = 0; i < checks.size(); ++i)
            checks[i]->setChecked((bild.m_nMedium & (1 << i)) != 0);
        pThesaurus->setPlainText(terme.join(QLatin1Char('\n')));
        for (QWidget* w : std::initializer_list<QWidget*> { edits[0], edits[1], edits[2], edits[3], edits[4],
                 edits[5], combos[0], combos[1], combos[2], combos[3], combos[4], checks[0], checks[1],
                 checks[2], pThesaurus, knoepfe[0], knoepfe[1], knoepfe[2], knoepfe[3] })
            w->setEnabled(true);
        benchmark::DoNotOptimize(terme);
    }
    // n was raised after its last use, so the last picture is (n - 1) % 2, written as n + 1 to
    // stay clear of negative values. With n = 5 the last step used 4 % 2 = 0, and 6 % 2 = 0 as
    // well.
    const CBild& letztes = *u.bilder[size_t((n + 1) % 2)];
    Anzeige gelesen = abgelesen(form);
    Anzeige soll = erwartet(letztes);
    // The terms are checked only for their count and for not being empty. The text read from the
    // form is therefore cleared below, to match the empty one from erwartet.
    bool bTerme = terme.size() == kIds;
    for (qsizetype i = 0; bTerme && i < terme.size(); ++i)
        bTerme = !terme[i].isEmpty();
    gelesen.strThesaurus.clear();
    Check(state, gelesen == soll && bTerme, "the reference shows other values");
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Made after the QApplication, which widgets require, and destroyed before it as the later
    // local.
    Umgebung umgebung;
    g_pUmgebung = &umgebung;
    benchmark::RegisterBenchmark("fuellen/ours", FuellenOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fuellen/reference", FuellenReference)->Unit(benchmark::kMicrosecond);
    return RunRegisteredBenchmarks(argc, argv);
}
