#include "imaging/DlgBBKompress.h"

#include "core/db/ImportReste.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/BildAmOrt.h"
#include "core/record/BildServices.h"
#include "core/util/UtilDatum.h"
#include "imaging/ImagingIds.h"
#include "platform/files/AtomicFile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQualitaetMin = -1;
constexpr int kQualitaetMax = 100;
constexpr int kQualitaetSchritt = 10;
// The start and "Rücksetzen": 24 bits and LZW.
constexpr int kTiefeStart = 3;
constexpr int kKompressionStart = 0;

const char16_t* const kTypTexte[] = { u"Windows oder OS/2 Bitmap (*.bmp)",
    u"CompuServ Graphics Interchange (*.gif)", u"JPEG - JFIF-kompatibel (*.jpg, *.jpeg)",
    u"Portable Network Graphics (*.png)", u"Tagged Image File Format (*.tif, *.tiff)" };
const char16_t* const kTiefeTexte[] = { u"2", u"16", u"256", u"16 777 216", u"4 294 967 296" };
const char16_t* const kKompressionTexte[] = { u"LZW", u"CCITT3", u"RLE", u"CCITT4", u"ohne" };

/// The row of the checked radio, or -1.
template<std::size_t N> int gewaehlt(const std::array<QRadioButton*, N>& radios)
{
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i] && radios[i]->isChecked())
            return int(i);
    return -1;
}

/// Checks row `n` (none for -1); the radios are not exclusive, so no row stays checked by itself.
template<std::size_t N> void setzeGewaehlt(const std::array<QRadioButton*, N>& radios, int n)
{
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i])
            radios[i]->setChecked(int(i) == n);
}

} // namespace

CDlgBBKompress::CDlgBBKompress(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_KOMPRESS, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Kompression"_s);
    const int nRechts = 722;
    const int nUnten = BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 1);
    // The dialog has no navigation: it compares encodings of one picture.
    for (int nID : { Res::IDC_BB_ERSTES, Res::IDC_BB_VORHERIGES, Res::IDC_BB_NAECHSTES, Res::IDC_BB_LETZTES })
        delete findChild<QWidget*>(u"ctl_%1"_s.arg(nID));
    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(nRechts, 28, 170, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBKompress::OnAusfuehren);

    const int y = nUnten + 14;
    // Radios of one group exclude each other through their group (the TIFF options stand in one box).
    auto radioGruppe
        = [this](auto& radios, const char16_t* const* texte, int nErste, QPoint pos, int nBreite) {
              auto* pGruppe = new QButtonGroup(this);
              for (std::size_t i = 0; i < radios.size(); ++i) {
                  auto* p = new QRadioButton(QString::fromUtf16(texte[i]), this);
                  p->setObjectName(u"ctl_%1"_s.arg(nErste + int(i)));
                  p->setGeometry(pos.x(), pos.y() + int(i) * 24, nBreite, 22);
                  pGruppe->addButton(p, int(i));
                  radios[i] = p;
              }
              return pGruppe;
          };
    auto* pTypBox = new QGroupBox(u"Dateityp"_s, this);
    pTypBox->setGeometry(10, y, 320, 150);
    QButtonGroup* pTypen = radioGruppe(m_pTyp, kTypTexte, Res::IDC_KP_TYP_BMP, QPoint(20, y + 24), 300);
    connect(pTypen, &QButtonGroup::idClicked, this, &CDlgBBKompress::OnTyp);

    auto* pJpegBox = new QGroupBox(u"JPEG"_s, this);
    pJpegBox->setGeometry(340, y, 230, 150);
    m_pQualitaetText = new QLabel(this);
    m_pQualitaetText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_KP_QUALITAET_TEXT));
    m_pQualitaetText->setGeometry(352, y + 24, 206, 22);
    auto* pSlider = new QSlider(Qt::Horizontal, this);
    pSlider->setObjectName(u"ctl_%1"_s.arg(Res::IDC_KP_QUALITAET));
    pSlider->setGeometry(352, y + 54, 206, 26);
    pSlider->setTickPosition(QSlider::TicksBelow);
    auto* pEdit = new QLineEdit(this);
    pEdit->setObjectName(u"ctl_%1"_s.arg(Res::IDC_KP_QUALITAET_EDIT));
    pEdit->setGeometry(352, y + 88, 64, 26);
    m_regler.SubclassDlgItems(this, Res::IDC_KP_QUALITAET, Res::IDC_KP_QUALITAET_EDIT);
    connect(&m_regler, &CRegler::ReglerMsg, this, [this](CRegler*) { ZeigeQualitaet(); });

    auto* pTiffBox = new QGroupBox(u"TIFF"_s, this);
    pTiffBox->setGeometry(580, y, 312, 150);
    auto* pTiefeText = new QLabel(u"Farben"_s, this);
    pTiefeText->setGeometry(592, y + 20, 140, 18);
    radioGruppe(m_pTiefe, kTiefeTexte, Res::IDC_KP_TIEFE_2, QPoint(592, y + 38), 140);
    auto* pKompressionText = new QLabel(u"Kompression"_s, this);
    pKompressionText->setGeometry(750, y + 20, 130, 18);
    radioGruppe(m_pKompression, kKompressionTexte, Res::IDC_KP_KOMPRESSION_LZW, QPoint(750, y + 38), 130);

    const int yGroesse = y + 160;
    const struct
    {
        const char16_t* text;
        int nID;
        QLabel** ppLabel;
        int x;
    } groessen[] = { { u"Dateigröße Original (Bytes):", Res::IDC_KP_GROESSE_DATEI, &m_pGroesseDatei, 10 },
        { u"Dateigröße Kopie (Bytes):", Res::IDC_KP_GROESSE_KODIERT, &m_pGroesseKodiert, 366 } };
    for (const auto& g : groessen) {
        auto* pText = new QLabel(QString::fromUtf16(g.text), this);
        pText->setGeometry(g.x, yGroesse, 210, 22);
        auto* pWert = new QLabel(this);
        pWert->setObjectName(u"ctl_%1"_s.arg(g.nID));
        pWert->setGeometry(g.x + 214, yGroesse, 130, 22);
        pWert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *g.ppLabel = pWert;
    }
    setFixedSize(902, yGroesse + 22 + 14);
}

CDlgBBKompress::~CDlgBBKompress() = default;

void CDlgBBKompress::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    if (QWidget* p = findChild<QWidget*>(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET)))
        p->hide();
    // "Ausführen" is the default button: Enter encodes with the values shown.
    if (auto* p = findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)))
        p->setDefault(true);
    // The source file's size, when the file is there.
    m_pGroesseDatei->clear();
    if (m_pBild) {
        const QFileInfo datei(m_pBild->GetBildPath());
        if (datei.isFile())
            m_pGroesseDatei->setText(CUtilDatum::FormatNumber(quint64(datei.size())));
    }
    UpdateData(false);
    OnTyp();
}

bool CDlgBBKompress::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        m_nTyp = std::max(0, gewaehlt(m_pTyp));
        m_nTiefe = gewaehlt(m_pTiefe);
        m_nKompression = gewaehlt(m_pKompression);
    } else {
        setzeGewaehlt(m_pTyp, m_nTyp);
        setzeGewaehlt(m_pTiefe, m_nTiefe);
        setzeGewaehlt(m_pKompression, m_nKompression);
    }
    return true;
}

void CDlgBBKompress::InitControls()
{
    if (!UpdateData(true))
        return;
    const int nQualitaet = CIniFile::GetProgramInt(SettingsKeys::SaveOptions::SaveQuality);
    m_regler.SetRangeAndPos(kQualitaetMin, kQualitaetMax, nQualitaet, kQualitaetSchritt, kQualitaetSchritt);
    m_nTyp = TYP_JPEG;
    m_nTiefe = kTiefeStart;
    m_nKompression = kKompressionStart;
    UpdateData(false);
    OnTyp();
    ZeigeQualitaet();
    Kodieren();
}

void CDlgBBKompress::SetTyp(int nTyp)
{
    m_nTyp = std::clamp(nTyp, 0, int(ANZAHL_TYPEN) - 1);
    UpdateData(false);
    OnTyp();
}

void CDlgBBKompress::SetTiffOptionen(int nTiefe, int nKompression)
{
    m_nTiefe = nTiefe;
    m_nKompression = nKompression;
    UpdateData(false);
}

void CDlgBBKompress::OnTyp()
{
    if (!UpdateData(true))
        return;
    m_regler.EnableWindow(m_nTyp == TYP_JPEG);
    for (const auto* pListe : { &m_pTiefe, &m_pKompression })
        for (QRadioButton* p : *pListe)
            p->setEnabled(m_nTyp == TYP_TIFF);
}

void CDlgBBKompress::ZeigeQualitaet()
{
    const int nQualitaet = m_regler.GetPos();
    m_pQualitaetText->setText(nQualitaet == -1 ? StringTable::load(Res::IDS_BILDQUALITAET_STANDARD)
                                               : StringTable::format(Res::IDS_BILDQUALITAET, { nQualitaet }));
}

QString CDlgBBKompress::QualitaetText() const
{
    return m_pQualitaetText->text();
}

QString CDlgBBKompress::GroesseDatei() const
{
    return m_pGroesseDatei->text();
}

QString CDlgBBKompress::GroesseKodiert() const
{
    return m_pGroesseKodiert->text();
}

void CDlgBBKompress::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    Kodieren();
    ZeigeKopie();
}

void CDlgBBKompress::Kodieren()
{
    // 1. The old copy and its bytes go.
    CBasisBildbearbeitung::BerechneKopie();
    m_kodiert.clear();
    m_pGroesseKodiert->clear();
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    CMyWaitCursor warten;
    ++m_nKodierungen;
    // 2. and 3. Into memory, with the parameters the type takes; -1 is left out.
    QBuffer puffer;
    if (!puffer.open(QIODevice::ReadWrite))
        return;
    CUtilSpeichern::SaveParameter parameter;
    parameter.quality = m_regler.GetPos();
    parameter.compression = m_nKompression >= 0 ? kKompressionen[std::size_t(m_nKompression)] : -1;
    parameter.colorDepth = m_nTiefe >= 0 ? kTiefen[std::size_t(m_nTiefe)] : -1;
    GdiBitmap bitmap;
    bitmap.image = quelle;
    CUtilSpeichern::Status status = CUtilSpeichern::Status::GenericError;
    const QString strEndung = CUtilBitmap::GetFormatExtension(m_nTyp);
    bool bOk = CUtilSpeichern::SaveImageToStream(strEndung, puffer, bitmap, QString(), &status, &parameter);
    // 4. The copy is what the bytes decode to, through the program's loader.
    QImage bild;
    if (bOk) {
        bild = CUtilBitmap::LoadBitmapData(puffer.data());
        if (bild.isNull()) {
            bOk = false;
            status = CUtilSpeichern::Status::UnknownImageFormat;
        }
    }
    if (!bOk) {
        // 5. The error box with the status name.
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER,
            StringTable::load(Res::IDS_KONVERTIEREN_FEHLER) + u"\r\n"_s
                + QString::fromLatin1(CBildEncoder::StatusName(status)));
        return;
    }
    m_kodiert = puffer.data();
    m_pGroesseKodiert->setText(CUtilDatum::FormatNumber(quint64(m_kodiert.size())));
    GdiBitmap kopie;
    kopie.image = std::move(bild);
    m_kopie = std::move(kopie);
}

void CDlgBBKompress::OnImport()
{
    const GdiBitmap* pKopie = GetBitmapKopie();
    if (!pKopie || !m_pBild || m_kodiert.isEmpty())
        return;
    const QString strEndung = CUtilBitmap::GetFormatExtension(m_nTyp).mid(1);
    IBildDokument* pDokument = BildServices::GetDokument();
    if (!pDokument || !pDokument->IsDatenbankWritable()) {
        // The usual import answers a missing or read-only database with its message.
        CBild::AddBitmapAsNewBild(*pKopie, m_pBild, strEndung);
        return;
    }
    const auto fehler = [](const QString& strGrund) {
        QString text = StringTable::load(Res::IDS_BILD_EINFUEGEN);
        if (!strGrund.isEmpty())
            text += u"\n"_s + strGrund;
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, text);
    };
    if (!pDokument->KeepsCopies()) {
        ImportAmOrt(*pDokument, *pKopie, strEndung, fehler);
        return;
    }
    // The very bytes the copy was decoded from become the store file, under the type's extension:
    // the new picture is the one the user judged. They wait in the database folder under an
    // import name (cleared should the program die meanwhile) and move to their store name.
    QString strOrdner = pDokument->GetDBPath(QString());
    if (!strOrdner.isEmpty() && !strOrdner.endsWith(u'/'))
        strOrdner += u'/';
    QTemporaryFile datei(ImportReste::paarVorlage(strOrdner, strEndung));
    if (strOrdner.isEmpty() || !datei.open() || datei.write(m_kodiert) != m_kodiert.size()
        || !datei.flush()) {
        fehler(datei.errorString());
        return;
    }
    // A store file has the usual mode, not the private one of a temporary file.
    datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    datei.close();
    CBild::NeueBildDatei neu;
    neu.strDatei = datei.fileName();
    neu.strExtension = strEndung;
    neu.groesse = pKopie->image.size();
    neu.thumbnail = CBild::ThumbnailAusBitmap(*pKopie, neu.groesse, CBild::IsThumbnailIntern());
    QString strGrund;
    if (!CBild::AddBitmapAsNewBild(neu, m_pBild, &strGrund)) {
        fehler(strGrund);
        return;
    }
    // The file moved to its store name: nothing is left to remove.
    datei.setAutoRemove(false);
    if (Dienste().panesAktualisieren)
        Dienste().panesAktualisieren();
}

void CDlgBBKompress::ImportAmOrt(IBildDokument& dokument, const GdiBitmap& kopie, const QString& strEndung,
    const std::function<void(const QString&)>& fehler)
{
    // A linking database: the user names the file in the save dialog of the usual import, and
    // the preview's bytes are written there as they are, as into a database that keeps copies.
    // The file takes the preview's type: another extension chosen in the dialog is replaced by
    // the type's own, and a file already under that name (which the dialog did not ask about)
    // is left alone.
    bool bMitEigenschaften = true;
    const QString strGewaehlt = dokument.DlgBildSave(bMitEigenschaften);
    if (strGewaehlt.isEmpty())
        return;
    QString strPfad = strGewaehlt;
    int nTyp = -1;
    const QFileInfo gewaehlt(strGewaehlt);
    if (!CUtilSpeichern::GetEncoderByExtension(gewaehlt.suffix(), nTyp) || nTyp != m_nTyp) {
        strPfad = gewaehlt.dir().filePath(gewaehlt.completeBaseName() + u'.' + strEndung);
        if (QFileInfo::exists(strPfad) || QFileInfo(strPfad).isSymLink()) {
            fehler(StringTable::format(Res::IDS_NEU_ZIEL_VORHANDEN, { strPfad }));
            return;
        }
    }
    QString strGrund;
    if (AtomicFile::replace(strPfad, m_kodiert, &strGrund) != QFileDevice::NoError) {
        fehler(StringTable::format(Res::IDS_BILD_NICHT_GESPEICHERT, { strPfad, strGrund }));
        return;
    }
    CBild::NeueBildDatei neu;
    neu.strDatei = strPfad;
    neu.strExtension = QFileInfo(strPfad).suffix(); // the type's, perhaps spelt as the user wrote it
    neu.groesse = kopie.image.size();
    neu.thumbnail = CBild::ThumbnailAusBitmap(kopie, neu.groesse, CBild::IsThumbnailIntern());
    if (!AddBildAmOrt(neu, m_pBild, &strGrund)) {
        // The user's file stays: it is what they saved, only the record is missing.
        fehler(strGrund);
        return;
    }
    if (Dienste().panesAktualisieren)
        Dienste().panesAktualisieren();
}

void CDlgBBKompress::keyPressEvent(QKeyEvent* event)
{
    // Enter encodes (the base's dialogs take Enter for nothing).
    auto* pAusfuehren = findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN));
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && pAusfuehren
        && pAusfuehren->isEnabled()) {
        event->accept();
        pAusfuehren->click();
        return;
    }
    CBasisBildbearbeitung::keyPressEvent(event);
}

void CDlgBBKompress::OnDestroy()
{
    m_kodiert = QByteArray();
    CBasisBildbearbeitung::OnDestroy();
}
