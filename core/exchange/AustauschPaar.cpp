/*
 * Writes and reads a pair of files in which each record of the text file points to a
 * length-prefixed entry in the data file. For writing, Anlegen puts down both heads and
 * SchreibeBild then appends at the current end of both files, cutting them back when a picture
 * fails midway. For reading, Oeffnen comes first because it notes the data file's size, against
 * which KopiereEintrag checks every entry; Durchsuchen supplies the positions for LeseRecord. Both
 * directions share the two QFile members, so starting either one closes whatever was open.
 */
#include "core/exchange/AustauschPaar.h"

#include "core/exchange/ExportBild.h"

#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kPaarMagic[4] = { 'K', 'R', 'X', '\0' };

void PaarU32(QByteArray& b, quint32 n)
{
    char buf[4];
    qToLittleEndian<quint32>(n, buf);
    b.append(buf, 4);
}

quint32 PaarLeseU32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

bool PaarMagicUndVersion(const QByteArray& kopf)
{
    // The size test comes first because the version is read from bytes 4 to 7.
    return kopf.size() >= 8 && kopf.startsWith(QByteArrayView(kPaarMagic, 4))
        && qint32(PaarLeseU32(kopf.constData() + 4)) == CAustauschPaar::kVersion;
}

} // namespace

CAustauschPaar::~CAustauschPaar()
{
    Schliessen();
}

QString CAustauschPaar::DatenName(const QString& strTextPfad)
{
    const QFileInfo info(strTextPfad);
    const QString strName = info.fileName();
    const qsizetype nPunkt = strName.lastIndexOf(u'.');
    const QString strTitel = nPunkt < 0 ? strName : strName.left(nPunkt);
    const QString strExt = nPunkt < 0 ? QString() : strName.mid(nPunkt);
    // The folder is cut from the given string by length, so its spelling and separator stay as the
    // caller wrote them. Only the last dot splits the name: "x/a.b.krx" becomes "x/a.b_1.krx".
    const QString strOrdner = strTextPfad.left(strTextPfad.size() - strName.size());
    return strOrdner + strTitel + QStringLiteral("_1") + strExt;
}

bool CAustauschPaar::PaarVonWahl(const QString& strGewaehlt, QString& strText, QString& strDaten)
{
    const QFileInfo info(strGewaehlt);
    const QString strName = info.fileName();
    const qsizetype nPunkt = strName.lastIndexOf(u'.');
    QString strTitel = nPunkt < 0 ? strName : strName.left(nPunkt);
    const QString strExt = nPunkt < 0 ? QString() : strName.mid(nPunkt);
    const QString strOrdner = strGewaehlt.left(strGewaehlt.size() - strName.size());
    if (strTitel.size() <= 2)
        return false;
    // Either half leads to the same pair: "urlaub.krx" and "urlaub_1.krx" both give "urlaub.krx"
    // as text file and "urlaub_1.krx" as data file.
    if (strTitel.endsWith(QStringLiteral("_1")))
        strTitel.chop(2);
    strText = strOrdner + strTitel + strExt;
    strDaten = strOrdner + strTitel + QStringLiteral("_1") + strExt;
    return true;
}

bool CAustauschPaar::IstErlaubteExtension(const QString& strExt)
{
    if (strExt.isEmpty() || strExt.size() > 4)
        return false;
    // The limit of 128 is needed beside isLetterOrNumber, which also accepts letters such as "ä".
    // Dots and path separators fail the test, so the extension cannot add a folder to a file name.
    for (const QChar c : strExt)
        if (c.unicode() >= 128 || !c.isLetterOrNumber())
            return false;
    return true;
}

QByteArray CAustauschPaar::TextKopf(qint32 nZeit, qint32 nAnzahl)
{
    // The explicit length keeps the closing NUL as part of the magic. Four fields of 4 bytes make
    // the 16 of kTextKopf, and LeseTextKopf expects them at the same offsets.
    QByteArray b(kPaarMagic, 4);
    PaarU32(b, quint32(kVersion));
    PaarU32(b, quint32(nZeit));
    PaarU32(b, quint32(nAnzahl));
    return b;
}

QByteArray CAustauschPaar::DatenKopf(qint32 nZeit)
{
    QByteArray b(kPaarMagic, 4);
    PaarU32(b, quint32(kVersion));
    PaarU32(b, quint32(nZeit));
    return b;
}

bool CAustauschPaar::LeseTextKopf(const QByteArray& kopf, qint32& nZeit, qint32& nAnzahl)
{
    // A head that is too short is refused before its fields are touched, and the output parameters
    // keep their values on failure.
    if (kopf.size() < kTextKopf || !PaarMagicUndVersion(kopf))
        return false;
    nZeit = qint32(PaarLeseU32(kopf.constData() + 8));
    nAnzahl = qint32(PaarLeseU32(kopf.constData() + 12));
    return true;
}

bool CAustauschPaar::LeseDatenKopf(const QByteArray& kopf, qint32& nZeit)
{
    if (kopf.size() < kDatenKopf || !PaarMagicUndVersion(kopf))
        return false;
    nZeit = qint32(PaarLeseU32(kopf.constData() + 8));
    return true;
}

// ---- writing --------------------------------------------------------------------------------

bool CAustauschPaar::Anlegen(
    const QString& strTextPfad, qint32 nZeit, qint32 nAnzahl, QString& strFehlerPfad, QString& strFehler)
{
    Schliessen();
    m_strText = strTextPfad;
    m_strDaten = DatenName(strTextPfad);
    m_text.setFileName(m_strText);
    if (!m_text.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        strFehlerPfad = m_strText;
        strFehler = m_text.errorString();
        return false;
    }
    m_daten.setFileName(m_strDaten);
    if (!m_daten.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        strFehlerPfad = m_strDaten;
        strFehler = m_daten.errorString();
        // No half pair: the text file just made goes again.
        m_text.close();
        QFile::remove(m_strText);
        return false;
    }
    const QByteArray textKopf = TextKopf(nZeit, nAnzahl);
    const QByteArray datenKopf = DatenKopf(nZeit);
    // A write that takes fewer bytes than asked counts as a failure too, since a partial head
    // would make the pair unreadable.
    if (m_text.write(textKopf) != textKopf.size() || m_daten.write(datenKopf) != datenKopf.size()
        || !m_text.flush() || !m_daten.flush()) {
        strFehlerPfad = m_strText;
        strFehler = m_text.error() != QFileDevice::NoError ? m_text.errorString() : m_daten.errorString();
        m_text.close();
        m_daten.close();
        QFile::remove(m_strText);
        QFile::remove(m_strDaten);
        return false;
    }
    return true;
}

// Cuts both files to the given lengths and puts the write positions there. The positions matter
// because SchreibeBild takes the start of the next picture from pos(). Both files are treated even
// if the first one fails.
bool CAustauschPaar::Zurueck(qint64 nText, qint64 nDaten)
{
    // Whatever the buffers hold of the torn picture is dropped with the cut.
    const bool bText = m_text.resize(nText) && m_text.seek(nText);
    const bool bDaten = m_daten.resize(nDaten) && m_daten.seek(nDaten);
    return bText && bDaten;
}

// Takes the record by value because the data position is patched into it before it is written. The
// source is opened and all limits are checked before the first byte goes out, so the early returns
// need no rollback.
CAustauschPaar::Schreiben CAustauschPaar::SchreibeBild(
    QByteArray record, const QString& strBildPfad, QString& strFehler)
{
    QFile quelle(strBildPfad);
    if (!quelle.open(QIODevice::ReadOnly)) {
        strFehler = quelle.errorString();
        return Schreiben::Lesefehler;
    }
    const qint64 nGroesse = quelle.size();
    const qint64 nText = m_text.pos();
    const qint64 nDaten = m_daten.pos();
    // Only the start of an entry has to fit the record's 32-bit field; its bytes may run past that
    // limit. The picture's size must fit the u32 in front of it. The first entry starts at 12;
    // with 1,000 picture bytes it takes 1,004, so the next one starts at 1,016.
    if (nDaten > m_nMaxPosition || nGroesse > qint64(0xFFFFFFFFLL)) {
        strFehler.clear();
        return Schreiben::Voll;
    }
    if (!CUtilExport::SetExportBildDatenPosition(record, nDaten)) {
        strFehler.clear();
        return Schreiben::Voll;
    }
    QByteArray groesse;
    PaarU32(groesse, quint32(nGroesse));

    auto schreibfehler = [&](QFile& datei) {
        // The reason is fetched before the rollback, whose own file operations could replace it.
        strFehler = datei.errorString();
        Zurueck(nText, nDaten);
        return Schreiben::Schreibfehler;
    };
    if (m_text.write(record) != record.size() || !m_text.flush())
        return schreibfehler(m_text);
    if (m_daten.write(groesse) != groesse.size())
        return schreibfehler(m_daten);
    // At most 1 MiB, at least one byte. An empty picture skips the loop and leaves an entry that
    // consists of its size field 0.
    std::vector<char> block(size_t(qMin(kBlock, qMax<qint64>(nGroesse, 1))));
    qint64 nRest = nGroesse;
    while (nRest > 0) {
        // The request is capped by nRest, so a source that grows meanwhile still yields exactly
        // the number of bytes announced in the size field.
        const qint64 nGelesen = quelle.read(block.data(), qMin<qint64>(nRest, qint64(block.size())));
        if (nGelesen <= 0) {
            // The file shrank or broke while it was read.
            strFehler = nGelesen < 0 ? quelle.errorString() : QString();
            Zurueck(nText, nDaten);
            return Schreiben::Kurz;
        }
        if (m_daten.write(block.data(), nGelesen) != nGelesen)
            return schreibfehler(m_daten);
        nRest -= nGelesen;
    }
    if (!m_daten.flush())
        return schreibfehler(m_daten);
    return Schreiben::Ok;
}

// Files that are not open are skipped, so repeated calls are harmless and return true. The
// destructor, Anlegen and Oeffnen rely on this.
bool CAustauschPaar::Schliessen()
{
    bool bOk = true;
    for (QFile* p : { &m_text, &m_daten }) {
        if (!p->isOpen())
            continue;
        // flush() stands on the left so that the second file is flushed even after the first one
        // failed.
        if (p->openMode() & QIODevice::WriteOnly)
            bOk = p->flush() && bOk;
        p->close();
    }
    return bOk;
}

// ---- reading --------------------------------------------------------------------------------

bool CAustauschPaar::Oeffnen(
    const QString& strText, const QString& strDaten, QString& strFehlerPfad, QString& strFehler)
{
    Schliessen();
    m_strText = strText;
    m_strDaten = strDaten;
    m_text.setFileName(strText);
    if (!m_text.open(QIODevice::ReadOnly)) {
        strFehlerPfad = strText;
        strFehler = m_text.errorString();
        return false;
    }
    m_daten.setFileName(strDaten);
    if (!m_daten.open(QIODevice::ReadOnly)) {
        strFehlerPfad = strDaten;
        strFehler = m_daten.errorString();
        m_text.close();
        return false;
    }
    // Taken once here; KopiereEintrag measures every entry against this value, not against the
    // current file size.
    m_nDatenGroesse = m_daten.size();
    return true;
}

bool CAustauschPaar::KoepfePruefen(qint32& nAnzahl)
{
    if (!m_text.seek(0) || !m_daten.seek(0))
        return false;
    const QByteArray textKopf = m_text.read(kTextKopf);
    const QByteArray datenKopf = m_daten.read(kDatenKopf);
    qint32 nTextZeit = 0;
    qint32 nDatenZeit = 0;
    qint32 nZahl = 0;
    // The equal time is what ties the two halves together: a text file beside the data file of
    // another export is refused here. A file shorter than its head gives a short array, which the
    // head readers reject.
    if (!LeseTextKopf(textKopf, nTextZeit, nZahl) || !LeseDatenKopf(datenKopf, nDatenZeit)
        || nTextZeit != nDatenZeit)
        return false;
    nAnzahl = nZahl;
    return true;
}

bool CAustauschPaar::Durchsuchen(QList<qint64>& positionen, bool& bAbgeschnitten)
{
    bAbgeschnitten = false;
    const qint64 nEnde = m_text.size();
    qint64 nPos = kTextKopf;
    // Collected locally, so a damaged file leaves the caller's list unchanged. On success the
    // positions are appended to what the list already holds.
    QList<qint64> gefunden;
    while (nEnde - nPos >= 2) {
        char laenge[2];
        if (!m_text.seek(nPos) || m_text.read(laenge, 2) != 2)
            break;
        const int nLaenge = qFromLittleEndian<quint16>(laenge);
        // Checked before the comparison with the file's end, so an impossible length counts as
        // damage even in the last record. The lower bound also guarantees that the walk moves
        // forward.
        if (nLaenge < ExportBild::MIN_LAENGE || nLaenge > ExportBild::MAX_LAENGE_DATEI)
            return false;
        if (nEnde - nPos < nLaenge) {
            bAbgeschnitten = true;
            break;
        }
        // The length covers the whole record including its own two bytes: a record of 132 bytes at
        // 16 puts the next one at 148.
        gefunden.append(nPos);
        nPos += nLaenge;
    }
    positionen += gefunden;
    return true;
}

bool CAustauschPaar::LeseRecord(qint64 nPosition, QByteArray& record)
{
    char laenge[2];
    if (!m_text.seek(nPosition) || m_text.read(laenge, 2) != 2)
        return false;
    const int nLaenge = qFromLittleEndian<quint16>(laenge);
    // The length is checked again because the position comes from the caller; it also bounds the
    // read below.
    if (nLaenge < ExportBild::MIN_LAENGE || nLaenge > ExportBild::MAX_LAENGE_DATEI)
        return false;
    // Back to the start, since the two length bytes belong to the record.
    if (!m_text.seek(nPosition))
        return false;
    QByteArray b = m_text.read(nLaenge);
    if (b.size() != nLaenge)
        return false;
    record = std::move(b);
    return true;
}

CAustauschPaar::Eintrag CAustauschPaar::KopiereEintrag(
    quint32 nPosition, QIODevice& ziel, QString& strFehler, qint64* pnGroesse)
{
    strFehler.clear();
    // The position comes from a record, so it may point into the head or past the end. Widening to
    // 64 bits keeps the sums from wrapping near the top of the u32 range.
    if (qint64(nPosition) < kDatenKopf || qint64(nPosition) + kEintragKopf > m_nDatenGroesse)
        return Eintrag::Ausserhalb;
    char groesse[4];
    if (!m_daten.seek(nPosition) || m_daten.read(groesse, 4) != 4) {
        strFehler = m_daten.errorString();
        return Eintrag::Lesefehler;
    }
    const qint64 n = PaarLeseU32(groesse);
    // Set before the two checks below, so the caller learns the claimed size even when the entry
    // is refused.
    if (pnGroesse)
        *pnGroesse = n;
    // An entry may end exactly at the file's end: position 12 with n = 1000 fits a file of 1,016
    // bytes. A size that fails both checks is reported as Ausserhalb.
    if (qint64(nPosition) + kEintragKopf + n > m_nDatenGroesse)
        return Eintrag::Ausserhalb;
    if (n > kMaxEintrag)
        return Eintrag::ZuGross;
    qint64 nRest = n;
    // A file as the destination: the kernel copies between the two files, no bytes pass through
    // here. Where it cannot (another kind of file system, an older kernel), the blocks below do.
    if (auto* pDatei = qobject_cast<QFileDevice*>(&ziel);
        pDatei && pDatei->handle() >= 0 && pDatei->flush()) {
        // The flush above brings buffered bytes of the destination to the file before the kernel
        // writes behind them.
        loff_t nVon = loff_t(nPosition) + kEintragKopf;
        loff_t nNach = loff_t(pDatei->pos());
        while (nRest > 0) {
            // With explicit offsets the call advances nVon and nNach but not the descriptors' own
            // positions, which is why both outcomes below need a seek.
            const ssize_t nKopiert
                = ::copy_file_range(m_daten.handle(), &nVon, pDatei->handle(), &nNach, size_t(nRest), 0);
            if (nKopiert <= 0)
                break;
            nRest -= nKopiert;
        }
        if (nRest == 0)
            return pDatei->seek(nNach) ? Eintrag::Ok : Eintrag::Schreibfehler;
        // Carry on with the blocks where the kernel stopped.
        if (!m_daten.seek(nVon) || !pDatei->seek(nNach)) {
            strFehler = m_daten.errorString();
            return Eintrag::Lesefehler;
        }
    }
    // Without a kernel copy, m_daten still stands right behind the size field, where the entry's
    // bytes begin.
    std::vector<char> block(size_t(qMin(kBlock, qMax<qint64>(nRest, 1))));
    while (nRest > 0) {
        const qint64 nGelesen = m_daten.read(block.data(), qMin<qint64>(nRest, qint64(block.size())));
        if (nGelesen <= 0) {
            strFehler = m_daten.errorString();
            return Eintrag::Lesefehler;
        }
        if (ziel.write(block.data(), nGelesen) != nGelesen) {
            strFehler = ziel.errorString();
            return Eintrag::Schreibfehler;
        }
        nRest -= nGelesen;
    }
    return Eintrag::Ok;
}
