/*
 * Edits a picture's embedded Exif and GPS properties in a form and hands the result to another
 * file or to a new database picture. A table of tag and control pairs drives both directions:
 * LoadProperties fills the controls from the bitmap's property items, and WriteProperties turns
 * them back into items on that same bitmap. The caller sets m_pBild and runs exec, which loads
 * through OnInitDialog before the window appears. Both output routes call WriteProperties first,
 * so m_pBild's bitmap can carry unsaved edits while the dialog is open; done drops them through
 * BitmapZurueck.
 */
#include "imaging/DlgBildEigenschaft.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/BildDaten1.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "imaging/DlgBildEigenschaftDetail.h"
#include "imaging/ImagingIds.h"
#include "platform/exif/PropertyItems.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DlgKalender.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// These two tags get their own treatment: a comment can be stored as plain ASCII or as UNDEFINED
// with a prefix, and the digitisation date becomes the date of an imported picture.
constexpr quint32 kTagKommentar = 37510;
constexpr quint32 kTagDatumDigital = 36868;

// The rows of the editor in table order: tag and control.
constexpr std::array<CDlgBildEigenschaft::PROPERTY_FELD, CDlgBildEigenschaft::ANZAHL_FELDER>
    kEigenschaftsFelder { {
        { kTagKommentar, Res::IDC_EIG_KOMMENTAR },
        { 800, Res::IDC_EIG_TITEL },
        { kTagDatumDigital, Res::IDC_EIG_DATUM_DIGITAL },
        { 36867, Res::IDC_EIG_DATUM_ORIGINAL },
        { 270, Res::IDC_EIG_BESCHREIBUNG },
        { 271, Res::IDC_EIG_HERSTELLER },
        { 272, Res::IDC_EIG_MODELL },
        { 305, Res::IDC_EIG_SOFTWARE },
        { 306, Res::IDC_EIG_HERSTELLUNGSDATUM },
        { 315, Res::IDC_EIG_KUENSTLER },
        { 33432, Res::IDC_EIG_COPYRIGHT },
        { 269, Res::IDC_EIG_DOKUMENTNAME },
        { PropertyItems::Tag::GpsLatitudeRef, Res::IDC_EIG_GPS_BREITE_REF },
        { PropertyItems::Tag::GpsLatitude, Res::IDC_EIG_GPS_BREITE },
        { PropertyItems::Tag::GpsLongitudeRef, Res::IDC_EIG_GPS_LAENGE_REF },
        { PropertyItems::Tag::GpsLongitude, Res::IDC_EIG_GPS_LAENGE },
        { 0, 0 },
    } };

// The eight-byte character-code prefixes of an UNDEFINED user comment.
const QByteArray kPrefixAscii("ASCII\0\0\0", 8);
// The length is given explicitly because the prefix is compared as exactly eight bytes; built from
// the bare literal, the array would end before its NUL and never equal value.left(8).
const QByteArray kPrefixUnicode("UNICODE\0", 8);
const QByteArray kPrefixUndefiniert(8, '\0');

// The three date fields and their "..." buttons.
constexpr std::array<std::pair<int, int>, 3> kDatumsWahl { {
    { Res::IDC_EIG_WAHL_DIGITAL, Res::IDC_EIG_DATUM_DIGITAL },
    { Res::IDC_EIG_WAHL_ORIGINAL, Res::IDC_EIG_DATUM_ORIGINAL },
    { Res::IDC_EIG_WAHL_HERSTELLUNG, Res::IDC_EIG_HERSTELLUNGSDATUM },
} };

// Works by number: the GPS tags of the table run from 0 (the version) up to the longitude, while
// its other tags start at 269. The table's closing row with tag 0 therefore counts as GPS too.
bool eigenschaftIstGps(quint32 tag)
{
    return tag <= PropertyItems::Tag::GpsLongitude;
}

// True when the file is of the same type as the source: the same extension family.
QString eigenschaftDateiTyp(const QString& strPfad)
{
    // Returns the lower-case suffix with its spelling variants folded, so that two paths can be
    // compared: "a.JPG" and "b.jpeg" both give "jpg". Other suffixes pass through as they are, and
    // a name without one gives an empty string.
    const QString suffix = QFileInfo(strPfad).suffix().toLower();
    if (suffix == u"jpeg"_s || suffix == u"jpe"_s)
        return u"jpg"_s;
    if (suffix == u"tiff"_s)
        return u"tif"_s;
    return suffix;
}

} // namespace

// Builds the controls but loads nothing; m_pBild has to be set before exec, or the dialog ends as
// rejected without being shown.
CDlgBildEigenschaft::CDlgBildEigenschaft(QWidget* pParent)
    : QDialog(pParent)
    , m_aFelder(kEigenschaftsFelder)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDEIGENSCHAFT));
    setWindowTitle(u"Bildeigenschaften"_s);
    BaueFenster();
}

CDlgBildEigenschaft::~CDlgBildEigenschaft() = default;

// Each control gets its object name from its ID, and Feld finds it again by that name. A control
// created without the name would be invisible to loading and writing.
void CDlgBildEigenschaft::BaueFenster()
{
    auto* pHaupt = new QVBoxLayout(this);
    auto* pText
        = new QLabel(u"Die unten angegebenen Bildeigenschaften werden direkt in das Bild geschrieben. Die "
                     u"Bildeigenschaften werden nicht in die Korvinax eingetragen. Die aktuelle Bilddatei "
                     u"kann nicht überschrieben werden !!\nLeere Einträge werden entfernt."_s,
            this);
    pText->setObjectName(ctlName(Res::IDC_EIG_TEXT));
    pText->setWordWrap(true);
    pHaupt->addWidget(pText);

    auto* pRaster = new QGridLayout;
    pHaupt->addLayout(pRaster);
    int nZeile = 0;
    // Adds one label and edit row and advances nZeile. An nMax of 0 leaves the line edit at its
    // default length; the date rows pass 19, the length of "2001:03:15 17:20:37".
    auto zeile = [&](int nID, const QString& strLabel, bool bMehrzeilig, int nMax = 0) {
        auto* pLabel = new QLabel(strLabel, this);
        QWidget* pFeld = nullptr;
        if (bMehrzeilig) {
            auto* pEdit = new QPlainTextEdit(this);
            // Tab moves on to the next field instead of entering a tab character into the property
            // text.
            pEdit->setTabChangesFocus(true);
            pEdit->setFixedHeight(pEdit->fontMetrics().lineSpacing() * 3 + 10);
            pFeld = pEdit;
        } else {
            auto* pEdit = new QLineEdit(this);
            if (nMax > 0)
                pEdit->setMaxLength(nMax);
            pFeld = pEdit;
        }
        pFeld->setObjectName(ctlName(nID));
        pLabel->setBuddy(pFeld);
        pRaster->addWidget(pLabel, nZeile, 0);
        pRaster->addWidget(pFeld, nZeile, 1, 1, 2);
        for (const auto& [nKnopf, nDatum] : kDatumsWahl) {
            if (nDatum != nID)
                continue;
            // A date field was just placed across two columns; it is taken out and put back into
            // one so that the "..." button fits beside it.
            pRaster->removeWidget(pFeld);
            pRaster->addWidget(pFeld, nZeile, 1);
            auto* pWahl = new QPushButton(u"..."_s, this);
            pWahl->setObjectName(ctlName(nKnopf));
            // As with the other buttons here, autoDefault is off so that Enter in a line edit does
            // not press a button of the dialog.
            pWahl->setAutoDefault(false);
            pWahl->setFixedWidth(32);
            // The field ID is captured by value, because the loop's binding is gone by the time
            // the button is clicked.
            connect(pWahl, &QPushButton::clicked, this, [this, nFeld = nDatum] { PickDate(nFeld); });
            pRaster->addWidget(pWahl, nZeile, 2);
        }
        ++nZeile;
    };
    zeile(Res::IDC_EIG_KOMMENTAR, u"Bildkommentar"_s, true);
    zeile(Res::IDC_EIG_TITEL, u"Bildtitel"_s, true);
    zeile(Res::IDC_EIG_BESCHREIBUNG, u"Bildbeschreibung"_s, true);
    auto* pDatumKopf = new QLabel(u"Datum und Zeit (zum Beispiel: 2001:03:15 17:20:37)"_s, this);
    pRaster->addWidget(pDatumKopf, nZeile++, 0, 1, 3);
    zeile(Res::IDC_EIG_DATUM_DIGITAL, u"Bilddatum (der Digitalisierung)"_s, false, 19);
    zeile(Res::IDC_EIG_DATUM_ORIGINAL, u"Datum der Originaldatei"_s, false, 19);
    zeile(Res::IDC_EIG_HERSTELLUNGSDATUM, u"Herstellungsdatum"_s, false, 19);
    zeile(Res::IDC_EIG_HERSTELLER, u"Hersteller"_s, false);
    zeile(Res::IDC_EIG_MODELL, u"Modell"_s, false);
    zeile(Res::IDC_EIG_SOFTWARE, u"Software"_s, false);
    zeile(Res::IDC_EIG_KUENSTLER, u"Künstler"_s, false);
    zeile(Res::IDC_EIG_COPYRIGHT, u"Copyright"_s, false);
    zeile(Res::IDC_EIG_DOKUMENTNAME, u"Dokumentname"_s, true);

    auto* pGps = new QGroupBox(u"GPS"_s, this);
    auto* pGpsRaster = new QGridLayout(pGps);
    // Puts the coordinate and its hemisphere into one row. The letter stored as item data, not the
    // visible word, is what ComboBuchstabe and SetzeComboBuchstabe exchange with the reference
    // tag.
    auto gpsZeile = [&](int nZ, const QString& strLabel, int nText, int nCombo, const QString& a, QChar ba,
                        const QString& b, QChar bb) {
        pGpsRaster->addWidget(new QLabel(strLabel, pGps), nZ, 0);
        auto* pEdit = new QLineEdit(pGps);
        pEdit->setObjectName(ctlName(nText));
        pGpsRaster->addWidget(pEdit, nZ, 1);
        auto* pCombo = new QComboBox(pGps);
        pCombo->setObjectName(ctlName(nCombo));
        pCombo->addItem(a, QVariant(ba));
        pCombo->addItem(b, QVariant(bb));
        pGpsRaster->addWidget(pCombo, nZ, 2);
    };
    gpsZeile(0, u"Breite"_s, Res::IDC_EIG_GPS_BREITE, Res::IDC_EIG_GPS_BREITE_REF, u"Nord"_s, u'N', u"Süd"_s,
        u'S');
    gpsZeile(
        1, u"Länge"_s, Res::IDC_EIG_GPS_LAENGE, Res::IDC_EIG_GPS_LAENGE_REF, u"Ost"_s, u'E', u"West"_s, u'W');
    auto* pGpsText = new QLabel(
        u"Angaben in Grad Minute Sekunde\nBeispiel : Breite: 48 11 24 Nord, Länge: 11 36 59 Ost"_s, pGps);
    pGpsText->setObjectName(ctlName(Res::IDC_EIG_GPS_TEXT));
    pGpsRaster->addWidget(pGpsText, 2, 0, 1, 3);
    pHaupt->addWidget(pGps);

    auto* pKnoepfe = new QHBoxLayout;
    pHaupt->addLayout(pKnoepfe);
    m_pSchreiben = new QPushButton(u"Schreiben in Datei ..."_s, this);
    m_pSchreiben->setObjectName(ctlName(CRueckmeldung::IDOK));
    m_pSchreiben->setAutoDefault(false);
    // Although it bears the IDOK name, this button does not close the dialog: several files can be
    // written in a row, and the dialog ends through "Abbrechen" or the window's close button.
    connect(m_pSchreiben, &QPushButton::clicked, this, &CDlgBildEigenschaft::OnSchreibenInDatei);
    auto* pImport = new QPushButton(u"Import in Datenbank"_s, this);
    pImport->setObjectName(ctlName(Res::IDC_BB_IMPORT));
    pImport->setAutoDefault(false);
    connect(pImport, &QPushButton::clicked, this, &CDlgBildEigenschaft::OnImport);
    auto* pDetail = new QPushButton(u"Detail ..."_s, this);
    pDetail->setObjectName(ctlName(Res::IDC_EIG_DETAIL));
    pDetail->setAutoDefault(false);
    connect(pDetail, &QPushButton::clicked, this, &CDlgBildEigenschaft::OnDetail);
    m_pQualitaet = new CMyQualityButton(this);
    m_pQualitaet->setObjectName(ctlName(Res::IDC_BB_QUALITAET));
    m_pQualitaet->setAutoDefault(false);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));
    pAbbrechen->setAutoDefault(false);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgBildEigenschaft::reject);
    for (QWidget* pKnopf :
        { static_cast<QWidget*>(m_pSchreiben), static_cast<QWidget*>(pImport), static_cast<QWidget*>(pDetail),
            static_cast<QWidget*>(m_pQualitaet), static_cast<QWidget*>(pAbbrechen) })
        pKnoepfe->addWidget(pKnopf);
}

// ID 0 stands for a table row without a control, such as the GPS version, and gives null. The
// search also reaches the fields inside the GPS group box.
QWidget* CDlgBildEigenschaft::Feld(int nID) const
{
    return nID ? findChild<QWidget*>(ctlName(nID)) : nullptr;
}

// Reads both kinds of edit field. A combo box, an unknown ID or ID 0 gives an empty string, which
// lets LoadProperties take its snapshot over the whole table without special cases.
QString CDlgBildEigenschaft::FeldText(int nID) const
{
    QWidget* pFeld = Feld(nID);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pFeld))
        return pEdit->text();
    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(pFeld))
        return pEdit->toPlainText();
    return {};
}

void CDlgBildEigenschaft::SetzeFeldText(int nID, const QString& strText)
{
    QWidget* pFeld = Feld(nID);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pFeld))
        pEdit->setText(strText);
    else if (auto* pEdit2 = qobject_cast<QPlainTextEdit*>(pFeld))
        pEdit2->setPlainText(strText);
}

// Falls back to the first entry when nothing is selected; the result is empty if the ID is no
// combo box or the box has no entries.
QString CDlgBildEigenschaft::ComboBuchstabe(int nID) const
{
    auto* pCombo = qobject_cast<QComboBox*>(Feld(nID));
    if (!pCombo || pCombo->count() == 0)
        return {};
    const int n = pCombo->currentIndex() >= 0 ? pCombo->currentIndex() : 0;
    return pCombo->itemData(n).toChar();
}

// A letter that matches no entry leaves the selection as it is, so a damaged reference tag keeps
// the entry chosen before.
void CDlgBildEigenschaft::SetzeComboBuchstabe(int nID, QChar buchstabe)
{
    if (auto* pCombo = qobject_cast<QComboBox*>(Feld(nID))) {
        const int n = pCombo->findData(QVariant(buchstabe));
        if (n >= 0)
            pCombo->setCurrentIndex(n);
    }
}

// Loads before the modal loop starts, so a picture whose bitmap or properties cannot be had ends
// as Rejected without a window appearing.
int CDlgBildEigenschaft::exec()
{
    if (!OnInitDialog())
        return Rejected;
    return QDialog::exec();
}

// The order matters: the earlier bitmap state is noted before MakeBitmap changes it, and
// m_bGestartet is set once there is something for BitmapZurueck to undo.
bool CDlgBildEigenschaft::OnInitDialog()
{
    if (!m_pBild)
        return false;
    m_bBitmapVorher = m_pBild->GetBitmap() != nullptr;
    if (!m_pBild->MakeBitmap())
        return false;
    m_bGestartet = true;
    m_pQualitaet->InitProfileKey(SettingsKeys::Write::BitmapQuality);
    // LoadProperties does not reset the combo boxes, so they start at "Nord" and "Ost" here and
    // change when the file has a reference tag.
    for (int nCombo : { Res::IDC_EIG_GPS_BREITE_REF, Res::IDC_EIG_GPS_LAENGE_REF })
        if (auto* pCombo = qobject_cast<QComboBox*>(Feld(nCombo)))
            pCombo->setCurrentIndex(0);
    // The GPS version to write when the file brings none; it has to be set before LoadProperties,
    // which overwrites it with a four-byte version from the file.
    m_byGpsVersion = { 2, 2, 0, 0 };
    // done does not run when the dialog never opens, so the bitmap is put back here.
    if (!LoadProperties()) {
        BitmapZurueck();
        return false;
    }
    m_pSchreiben->setEnabled(
        QFileInfo(m_pBild->GetBildPath()).suffix().compare(u"gif"_s, Qt::CaseInsensitive) != 0);
    // As the editing dialogs: no new picture without a database that takes it.
    if (QWidget* pImport = findChild<QWidget*>(ctlName(Res::IDC_BB_IMPORT))) {
        IBildDokument* pDokument = BildServices::GetDokument();
        pImport->setEnabled(pDokument && pDokument->IsDatenbankWritable());
    }
    return true;
}

// Splits an UNDEFINED comment into its eight-byte prefix and the text behind it. An unknown prefix
// gives an empty string, which LoadProperties treats as no readable comment; the item itself stays
// in the bitmap.
QString CDlgBildEigenschaft::KommentarText(const QByteArray& value)
{
    const QByteArray prefix = value.left(8);
    const QByteArray daten = value.mid(8);
    QString text;
    if (prefix == kPrefixUnicode) {
        // The byte order follows the file's; the NUL half of a Latin letter tells which.
        int nGeradeNull = 0;
        int nUngeradeNull = 0;
        // Counts zero bytes at even and odd places. "Ab" as 00 41 00 62 gives 2 to 0 and is read
        // as big-endian; 41 00 62 00 gives 0 to 2. A tie, as with text without Latin letters, is
        // read as little-endian. An odd last byte is ignored.
        for (qsizetype i = 0; i + 1 < daten.size(); i += 2) {
            nGeradeNull += daten[i] == '\0';
            nUngeradeNull += daten[i + 1] == '\0';
        }
        const bool bGross = nGeradeNull > nUngeradeNull;
        QString s;
        for (qsizetype i = 0; i + 1 < daten.size(); i += 2) {
            const auto a = quint8(daten[i]);
            const auto b = quint8(daten[i + 1]);
            s.append(QChar(bGross ? char16_t((a << 8) | b) : char16_t((b << 8) | a)));
        }
        text = s;
    } else if (prefix == kPrefixAscii || prefix == kPrefixUndefiniert) {
        QByteArray roh = daten;
        // Padding NULs go before decoding, so they do not become characters of the text.
        while (!roh.isEmpty() && roh.back() == '\0')
            roh.chop(1);
        text = StoredText::decodeMetadata(roh);
    } else {
        return {};
    }
    // Trailing blanks and NULs are padding as well. A comment field consisting of nothing else
    // becomes empty and so counts as absent.
    while (!text.isEmpty() && (text.back() == QChar(0) || text.back() == u' '))
        text.chop(1);
    return text;
}

// The counterpart of KommentarText: prefix first, then the text as 16-bit units in the given byte
// order, or as UTF-8 behind any other prefix. "A" becomes 00 41 in big-endian order and 41 00
// otherwise. No closing NUL is added.
QByteArray CDlgBildEigenschaft::KommentarWert(
    const QString& strText, const QByteArray& prefix, bool bGrossEndian)
{
    QByteArray wert = prefix;
    if (prefix == kPrefixUnicode) {
        for (const QChar c : strText) {
            const char16_t u = c.unicode();
            if (bGrossEndian) {
                wert.append(char(u >> 8));
                wert.append(char(u & 0xFF));
            } else {
                wert.append(char(u & 0xFF));
                wert.append(char(u >> 8));
            }
        }
    } else {
        wert.append(strText.toUtf8());
    }
    return wert;
}

// Fills the controls from the bitmap and notes how the comment was stored, so that WriteProperties
// can write it back in the same form. The fields are cleared first because repeated items append
// to what is already there.
bool CDlgBildEigenschaft::LoadProperties()
{
    // Skips the GPS rows without an edit field: the two reference combo boxes, which OnInitDialog
    // resets, and the version, which has no control.
    for (const PROPERTY_FELD& feld : m_aFelder)
        if (!eigenschaftIstGps(feld.tag) || feld.tag == PropertyItems::Tag::GpsLatitude
            || feld.tag == PropertyItems::Tag::GpsLongitude)
            SetzeFeldText(feld.nID, {});
    m_strKommentarGeladen.clear();
    m_nKommentarTyp = 0;
    m_kommentarPrefix.clear();
    m_bKommentarGrossEndian = false;
    if (!m_pBild || !m_pBild->GetBitmap())
        return false;
    for (const PropertyItem& item : m_pBild->GetBitmap()->properties) {
        const auto zeile = std::find_if(
            m_aFelder.begin(), m_aFelder.end(), [&](const PROPERTY_FELD& f) { return f.tag == item.id; });
        if (zeile == m_aFelder.end())
            continue;
        if (item.id == PropertyItems::Tag::GpsLatitude || item.id == PropertyItems::Tag::GpsLongitude) {
            QString text;
            if (CBildDaten1::FormatGpsKoordinate(item, text))
                SetzeFeldText(zeile->nID, text);
            // A coordinate that cannot be formatted leaves its field empty.
            continue;
        }
        if (item.id == 0) {
            if (item.value.size() == 4)
                for (size_t i = 0; i < 4; ++i)
                    m_byGpsVersion.at(i) = quint8(item.value[qsizetype(i)]);
            continue;
        }
        if (item.id == kTagKommentar && item.type == PropertyItem::TypeUndefined) {
            // What cameras write: the text behind its character code.
            const QString text = KommentarText(item.value);
            // An unreadable or blank comment does not set m_nKommentarTyp, so text typed later is
            // stored as a new ASCII item.
            if (text.isEmpty())
                continue;
            m_nKommentarTyp = PropertyItem::TypeUndefined;
            m_kommentarPrefix = item.value.left(8);
            if (m_kommentarPrefix == kPrefixUnicode) {
                // Finds the byte order by encoding the decoded text as big-endian and comparing it
                // with the start of the item. A comparison of the start is enough, since
                // KommentarText has cut the padding: "Ab" with two blanks behind it still matches.
                const QByteArray probe = KommentarWert(text, kPrefixUnicode, true);
                m_bKommentarGrossEndian
                    = item.value.startsWith(probe.left(qMin(probe.size(), item.value.size())));
            }
            const QString bisher = FeldText(zeile->nID);
            // Repeated items of one tag are shown joined, one per line.
            SetzeFeldText(zeile->nID, bisher.isEmpty() ? text : bisher + u"\r\n"_s + text);
            continue;
        }
        // Items of other types are not shown. They stay in the bitmap, and WriteProperties leaves
        // them alone as long as the field is not changed.
        if (item.type != PropertyItem::TypeAscii)
            continue;
        QByteArray roh = item.value;
        // An ASCII property ends at its first NUL; bytes behind it are not part of the text.
        const qsizetype nul = roh.indexOf('\0');
        if (nul >= 0)
            roh.truncate(nul);
        if (roh.isEmpty())
            continue;
        // As the detail list reads it: UTF-8 where the bytes are, else the Windows code page.
        const QString text = StoredText::decodeMetadata(roh);
        // Of a GPS reference just the first letter counts: "N" selects "Nord".
        if (qobject_cast<QComboBox*>(Feld(zeile->nID))) {
            SetzeComboBuchstabe(zeile->nID, text.front());
            continue;
        }
        if (item.id == kTagKommentar)
            m_nKommentarTyp = PropertyItem::TypeAscii;
        const QString bisher = FeldText(zeile->nID);
        SetzeFeldText(zeile->nID, bisher.isEmpty() ? text : bisher + u"\r\n"_s + text);
    }
    // The snapshot is read back from the controls, not taken from the items, because a control can
    // alter its text: a date field cuts at 19 characters, and a multi-line field returns its own
    // line breaks. Compared with the raw items, such fields would look edited.
    for (size_t i = 0; i < m_aFelder.size(); ++i)
        m_aGeladen.at(i) = FeldText(m_aFelder.at(i).nID);
    m_strKommentarGeladen = FeldText(Res::IDC_EIG_KOMMENTAR);
    return true;
}

// Removes every item of the tag, not just the first; without one it does nothing.
void CDlgBildEigenschaft::EntferneItem(GdiBitmap& bitmap, quint32 tag)
{
    bitmap.properties.removeIf([tag](const PropertyItem& item) { return item.id == tag; });
}

bool CDlgBildEigenschaft::SetzeItem(GdiBitmap& bitmap, quint32 tag, quint16 type, const QByteArray& value)
{
    // The value is checked before the old items are removed, so an invalid one returns false and
    // leaves the bitmap unchanged.
    const PropertyItem item { tag, type, value };
    if (!PropertyItems::isValid(item))
        return false;
    // One item of the tag: repeated ones (shown joined) become the field's text.
    EntferneItem(bitmap, tag);
    return CUtilSpeichern::SetPropertyItems(bitmap, { item });
}

// Transfers the controls into the bitmap of m_pBild itself, row by row. It stops with a message at
// the first value that cannot be set; rows handled before that keep their new values in the
// bitmap.
bool CDlgBildEigenschaft::WriteProperties()
{
    if (!m_pBild || !m_pBild->MakeBitmap())
        return false;
    auto* pBitmap = const_cast<GdiBitmap*>(m_pBild->GetBitmap());
    // With both coordinates blank, all GPS rows of the table are removed, the references and the
    // version included, since a hemisphere without a coordinate says nothing.
    const bool bGpsLeer = FeldText(Res::IDC_EIG_GPS_BREITE).trimmed().isEmpty()
        && FeldText(Res::IDC_EIG_GPS_LAENGE).trimmed().isEmpty();
    auto fehler = [] {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_EIGENSCHAFT_NICHT_GESETZT);
        return false;
    };
    for (size_t i = 0; i < m_aFelder.size(); ++i) {
        const PROPERTY_FELD& feld = m_aFelder.at(i);
        if (eigenschaftIstGps(feld.tag)) {
            if (bGpsLeer) {
                EntferneItem(*pBitmap, feld.tag);
                continue;
            }
            bool bOk = true;
            if (feld.tag == 0) {
                bOk = SetzeItem(*pBitmap, 0, PropertyItem::TypeByte,
                    QByteArray(reinterpret_cast<const char*>(m_byGpsVersion.data()), 4));
            } else if (feld.tag == PropertyItems::Tag::GpsLatitudeRef
                || feld.tag == PropertyItems::Tag::GpsLongitudeRef) {
                QByteArray wert = ComboBuchstabe(feld.nID).toLatin1();
                // An Exif ASCII value includes its closing NUL, so "N" is stored as two bytes.
                wert.append('\0');
                bOk = SetzeItem(*pBitmap, feld.tag, PropertyItem::TypeAscii, wert);
            } else {
                PropertyItem item { feld.tag, PropertyItem::TypeRational, {} };
                // The coordinate is parsed from the visible text into rational values; text that
                // cannot be parsed ends the whole run with the error message.
                bOk = CBildDaten1::ParseGpsKoordinate(item, FeldText(feld.nID).trimmed())
                    && SetzeItem(*pBitmap, feld.tag, item.type, item.value);
            }
            if (!bOk)
                return fehler();
            continue;
        }
        const QString text = FeldText(feld.nID).trimmed();
        // Compared untrimmed, because the snapshot is untrimmed too; trimming one side would make
        // a field with trailing blanks look edited.
        const bool bUnberuehrt = FeldText(feld.nID) == m_aGeladen.at(i);
        if (bUnberuehrt) {
            // An untouched field leaves items of another type (and an UNDEFINED comment) alone.
            const bool bFremd = std::any_of(
                pBitmap->properties.cbegin(), pBitmap->properties.cend(), [&](const PropertyItem& item) {
                    return item.id == feld.tag && item.type != PropertyItem::TypeAscii;
                });
            if (bFremd)
                continue;
        }
        // An emptied field removes its tag. An untouched empty one gets here as well, but not when
        // an item of another type exists, since that case has already been skipped.
        if (text.isEmpty()) {
            EntferneItem(*pBitmap, feld.tag);
            continue;
        }
        bool bOk = false;
        // An edited comment keeps the prefix and byte order it was loaded with. A comment that was
        // ASCII before, or is new, is written as ASCII with a closing NUL like the other text
        // fields.
        if (feld.tag == kTagKommentar && m_nKommentarTyp == PropertyItem::TypeUndefined) {
            bOk = SetzeItem(*pBitmap, feld.tag, PropertyItem::TypeUndefined,
                KommentarWert(text, m_kommentarPrefix, m_bKommentarGrossEndian));
        } else {
            QByteArray wert = text.toUtf8();
            wert.append('\0');
            bOk = SetzeItem(*pBitmap, feld.tag, PropertyItem::TypeAscii, wert);
        }
        if (!bOk)
            return fehler();
    }
    return true;
}

// Converts between the Exif order and the calendar's: "2001:03:15 17:20:37" opens the calendar on
// "15.03.2001", and choosing 16.04.2001 gives "2001:04:16 17:20:37".
void CDlgBildEigenschaft::PickDate(int nFeld)
{
    const QString text = FeldText(nFeld);
    QString strZeit = u" 00:00:00"_s;
    CDlgKalender kalender(this);
    // The length test comes first because the characters at 4 and 7 are read directly; text of
    // another form leaves the calendar's own start date.
    if (text.size() > 9 && text[4] == u':' && text[7] == u':')
        kalender.m_strDatum = text.mid(8, 2) + u'.' + text.mid(5, 2) + u'.' + text.left(4);
    // Keeps the time together with its leading blank, here " 17:20:37". Without a complete time
    // the new date gets 00:00:00.
    if (text.size() == 19 && text[13] == u':' && text[16] == u':')
        strZeit = text.mid(10);
    if (QWidget* pFeld = Feld(nFeld))
        kalender.m_rect = QRect(pFeld->mapToGlobal(QPoint(0, 0)), pFeld->size());
    const int nErgebnis = m_kalenderLauf ? m_kalenderLauf(kalender) : kalender.DoModal();
    // Besides cancelling, a result that is not ten characters long leaves the field unchanged,
    // since the fixed positions below rely on "dd.mm.yyyy".
    if (nErgebnis != QDialog::Accepted || kalender.m_strDatum.size() != 10)
        return;
    const QString& d = kalender.m_strDatum;
    SetzeFeldText(nFeld, d.mid(6, 4) + u':' + d.mid(3, 2) + u':' + d.left(2) + strZeit);
}

// Compares in widening steps: the absolute path, then the path with links resolved, then the
// file's identity on disk.
bool CDlgBildEigenschaft::IstEigeneDatei(const QString& strPfad) const
{
    const QString strEigene = m_pBild->GetBildPath();
    const QFileInfo ziel(strPfad);
    const QFileInfo eigene(strEigene);
    if (ziel.absoluteFilePath() == eigene.absoluteFilePath())
        return true;
    // A target that does not exist yet cannot be the source under another name. The test also
    // keeps two missing files from matching, as both would have an empty canonical path.
    if (!ziel.exists() || !eigene.exists())
        return false;
    if (ziel.canonicalFilePath() == eigene.canonicalFilePath())
        return true;
    struct stat a
    {
    };
    struct stat b
    {
    };
    // Equal device and inode numbers mean the same file, which catches hard links that have
    // different canonical paths.
    return ::stat(QFile::encodeName(strPfad).constData(), &a) == 0
        && ::stat(QFile::encodeName(strEigene).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// Writes the bitmap with its current items, so WriteProperties has to run before it. The target
// must not be the source file; OnSchreibenInDatei checks that.
bool CDlgBildEigenschaft::SchreibeDatei(const QString& strPfad)
{
    const QString strQuelle = m_pBild->GetBildPath();
    const GdiBitmap* pBitmap = m_pBild->GetBitmap();
    if (!pBitmap)
        return false;
    if (eigenschaftDateiTyp(strPfad) == eigenschaftDateiTyp(strQuelle)) {
        // The source's own type: the edited items go into a copy of its bytes, the pixels
        // stay as they were encoded.
        QFile quelle(strQuelle);
        if (quelle.open(QIODevice::ReadOnly)) {
            QByteArray bytes = quelle.readAll();
            // If the source cannot be opened or its bytes do not take the items, control falls
            // through to encoding the picture anew.
            if (PropertyItems::writeToBuffer(bytes, pBitmap->properties)) {
                QSaveFile ziel(strPfad);
                // QSaveFile replaces the target at commit, so a failed write leaves an existing
                // file there as it was.
                if (ziel.open(QIODevice::WriteOnly) && ziel.write(bytes) == bytes.size() && ziel.commit())
                    return true;
                ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
                return false;
            }
        }
    }
    // A new encoding is needed for another file type, and here the chosen quality applies.
    // SaveImage works on a copy, which keeps the picture's own bitmap out of its reach.
    GdiBitmap kopie = *pBitmap;
    if (!CUtilSpeichern::SaveImage(strPfad, &kopie, nullptr, m_pQualitaet->GetQualitaet())) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
        return false;
    }
    return true;
}

// The items are set before the file name is asked for, so a bad value is reported first.
// Cancelling the file dialog writes nothing to disk.
void CDlgBildEigenschaft::OnSchreibenInDatei()
{
    if (!m_pBild || !WriteProperties())
        return;
    const QFileInfo info(m_pBild->GetBildPath());
    const QString strVorschlag = info.fileName();
    QString strPfad;
    // A set m_dateiFrage replaces the file dialog; an empty path from either one means cancelled.
    if (m_dateiFrage) {
        strPfad = m_dateiFrage(strVorschlag);
    } else if (PrivateProfile* pIni = CIniFile::ProgramProfile()) {
        strPfad = FileDialogs::DlgBildSave(strVorschlag, *pIni, nullptr, this);
    }
    if (strPfad.isEmpty())
        return;
    if (IstEigeneDatei(strPfad)) {
        // The database's store file: the dialog's text promises it stays.
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_FEHLER, u"Die aktuelle Bilddatei kann nicht überschrieben werden !!"_s);
        return;
    }
    SchreibeDatei(strPfad);
}

void CDlgBildEigenschaft::OnImport()
{
    if (!m_pBild)
        return;
    if (WriteProperties()) {
        // The source picture carries the digitisation date just while the new picture is created,
        // and gets its own date back whether or not that succeeds.
        const COleDateTime alt = m_pBild->m_Datum;
        m_pBild->SetDatumFromProperty(kTagDatumDigital);
        if (CBild::AddBitmapAsNewBild(*m_pBild->GetBitmap(), m_pBild, {}) && m_panesAktualisieren)
            m_panesAktualisieren();
        m_pBild->SetDatum(alt);
    }
    // The edits live only in the new picture.
    m_pBild->FreeBitmap();
    m_pBild->MakeBitmap();
}

// Shows the items of the picture's bitmap; text typed into the fields but not yet transferred by
// WriteProperties does not appear there.
void CDlgBildEigenschaft::OnDetail()
{
    if (!m_pBild)
        return;
    if (m_detailLauf) {
        m_detailLauf(*m_pBild);
        return;
    }
    CDlgBildEigenschaftDetail detail(this);
    detail.SetModalBild(m_pBild);
    detail.exec();
}

// m_bGestartet makes this run once per opening, so a further call, or one before OnInitDialog got
// its bitmap, does nothing.
void CDlgBildEigenschaft::BitmapZurueck()
{
    if (!m_pBild || !m_bGestartet)
        return;
    m_bGestartet = false;
    // Unsaved edits go; whoever held the bitmap before gets it from the file again.
    m_pBild->FreeBitmap();
    if (m_bBitmapVorher)
        m_pBild->MakeBitmap();
}

// Accepting, rejecting and closing the window all end here in QDialog, which makes it the one
// place to put the bitmap back.
void CDlgBildEigenschaft::done(int r)
{
    BitmapZurueck();
    QDialog::done(r);
}
