/*
 * Answers whether a command may run now. ZustandVon copies what the rules need from the document
 * and the view into a REGEL_ZUSTAND, and Erfuellt judges a rule on that copy alone. For the Bitmap
 * rule it calls the metafile question passed in, which CMetafileTest can answer from a file's
 * first bytes, with a cache in front.
 */
#include "shell/befehle/BefehlsRegeln.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/record/Bild.h"
#include "platform/wmf/WmfBild.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QFile>

using namespace Qt::StringLiterals;

namespace {

/// More pictures than a session shows one by one: the cache starts again rather than grow
/// without bound over a long run.
constexpr qsizetype kMaxCache = 4096;

} // namespace

REGEL_ZUSTAND CBefehlsRegeln::ZustandVon(
    CKorvinaxDoc& doc, bool bEinzelbild, CBild* pViewBild, bool bRegistrierung)
{
    REGEL_ZUSTAND z;
    z.nListe = doc.GetBilder().GetSize();
    z.nMarkiert = doc.GetAnzahlMarkiertGehalten();
    z.bEinzelbild = bEinzelbild;
    z.pErstesMarkiert = doc.GetErstesMarkiertGehalten();
    // In single-picture mode this stays null until the view has a picture; it does not fall back
    // to the selection.
    z.pAktuell = bEinzelbild ? pViewBild : z.pErstesMarkiert;
    const CKuvo* pKuvo = doc.GetKuvo();
    z.bOffen = pKuvo->IsOpen();
    z.bNurLesen = pKuvo->IsReadOnly();
    // Skipped, the count stays 0 and Regel::Reg fails on this snapshot.
    if (bRegistrierung)
        z.nRegistriert = CKuvoIni::GetAnzDB() + CKuvoIni::GetTempAnzahl();
    return z;
}

bool CBefehlsRegeln::EinBild(const REGEL_ZUSTAND& z)
{
    return z.bDokument && (z.bEinzelbild || z.nMarkiert == 1);
}

bool CBefehlsRegeln::IstPropsEndung(const QString& strPfad)
{
    // A slash after the last dot means the dot belongs to a folder: "a.jpg/foto" has no extension,
    // "a.b/foto.JPG" has ".JPG" and passes.
    const qsizetype nPunkt = strPfad.lastIndexOf(u'.');
    if (nPunkt < 0 || strPfad.indexOf(u'/', nPunkt) >= 0)
        return false;
    const QStringView endung = QStringView(strPfad).mid(nPunkt);
    for (const QStringView erlaubt : { u".jpg", u".jpeg", u".tif", u".tiff", u".png", u".gif" })
        if (endung.compare(erlaubt, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CBefehlsRegeln::Erfuellt(Regel regel, const REGEL_ZUSTAND& z, const MetafileFrage& istMetafile)
{
    // Without a default branch the compiler can warn of a rule that is not handled; a value
    // outside the enum ends at the final false.
    switch (regel) {
    case Regel::Immer:
    case Regel::Eigen:
        return true;
    case Regel::Liste:
        return z.bDokument && z.nListe > 0;
    case Regel::Sel:
        return z.bDokument && z.nMarkiert > 0;
    case Regel::Sel1:
        return z.bDokument && z.nMarkiert == 1;
    case Regel::Ein:
        return EinBild(z);
    case Regel::Bitmap:
        // No picture to judge (single-picture mode before a picture is shown) lets the
        // command through, as a picture that cannot be read does.
        if (!EinBild(z))
            return false;
        // The question comes last because it may read a file, so it is asked just when there is a
        // picture to judge.
        return !z.pAktuell || !istMetafile || !istMetafile(*z.pAktuell);
    case Regel::Offen:
        return z.bDokument && z.bOffen;
    case Regel::Schreiben:
        return z.bDokument && z.bOffen && !z.bNurLesen;
    case Regel::Props:
        // The pointer is tested before its path is read.
        return z.bDokument && z.bOffen && z.nMarkiert == 1 && z.pErstesMarkiert
            && IstPropsEndung(z.pErstesMarkiert->GetBildPath());
    case Regel::Reg:
        return z.nRegistriert > 0;
    case Regel::SchreibenUndSel:
        return z.bDokument && z.bOffen && !z.bNurLesen && z.nMarkiert > 0;
    case Regel::ListeSchreibbar:
        // The read-only flag counts only with an open database; pictures listed without one pass.
        return z.bDokument && z.nListe > 0 && !(z.bOffen && z.bNurLesen);
    }
    return false;
}

bool CMetafileTest::IstMetafileDatei(const QString& strPfad)
{
    if (strPfad.isEmpty())
        return false;
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    // A shorter file gives fewer than 44 bytes, and the tests get what there is.
    const QByteArray kopf = datei.read(44);
    return WmfBild::IsWmf(kopf) || WmfBild::IsEmf(kopf);
}

bool CMetafileTest::IstMetafile(const CBild& bild)
{
    const QString strPfad = bild.GetBildPath();
    const auto it = m_cache.constFind(&bild);
    // The address alone is not enough: a new picture may lie where a freed one was, so the path
    // must match too.
    if (it != m_cache.cend() && it->strPfad == strPfad)
        return it->bMetafile;
    // Clearing before the insert keeps the cache at 4096 entries or fewer.
    if (m_cache.size() >= kMaxCache)
        m_cache.clear();
    ++m_nLesungen;
    const bool bMetafile = IstMetafileDatei(strPfad);
    // Replaces an entry whose path has changed. The answer false for an unreadable file is kept as
    // well.
    m_cache.insert(&bild, { strPfad, bMetafile });
    return bMetafile;
}
