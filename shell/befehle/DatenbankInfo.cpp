/*
 * Collects the information dialog's values in one pass and returns them by value, so the dialog
 * works on a snapshot. Figures of the open database are asked for only after IsOpen; a closed one
 * yields 0 and false there, while name and folder are taken over as the database object reports
 * them.
 */
#include "shell/befehle/DatenbankInfo.h"

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QFileInfo>

#include <limits>

int CDatenbankInfo::GroesseKB(const QString& strPfad)
{
    if (strPfad.isEmpty())
        return 0;
    const QFileInfo info(strPfad);
    // A folder or a missing path fails isFile and counts 0. The limit is applied in 64 bits before
    // the cast to int; 1023 bytes give 0 and 2048 give 2.
    if (!info.isFile())
        return 0;
    // The dialog's field is an int: a file past 2 TB shows the largest value.
    return int(qMin<qint64>(info.size() / 1024, std::numeric_limits<int>::max()));
}

INFODLG_DATEN CDatenbankInfo::Fuellen(CKorvinaxDoc& dokument, bool bEinzelbild, CBild* pEinzelbild)
{
    INFODLG_DATEN daten;
    CKuvo& kuvo = *dokument.GetKuvo();
    daten.strName = kuvo.GetName();
    daten.strVerzeichnis = kuvo.GetVerzeichnis();
    if (!daten.strVerzeichnis.isEmpty()) {
        DB_INFO info;
        info.m_strVerzeichnis = daten.strVerzeichnis;
        // A missing info file only leaves the remark empty: the dialog says enough.
        if (CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false))
            daten.strBemerkung = info.m_strBemerkung;
    }
    daten.nAnzahl = kuvo.IsOpen() ? kuvo.GetAnzahl() : 0;
    daten.nGroesseKB = kuvo.IsOpen() ? GroesseKB(kuvo.GetDatenbankFileName()) : 0;
    daten.nReserve = 0;
    daten.nAngezeigt = int(dokument.GetBilder().GetSize());
    daten.nMarkiert = int(dokument.GetAnzahlMarkiert());

    const CBild* pBild = nullptr;
    // The mode decides first: in single-picture mode a null picture leaves path and size unset,
    // even when exactly one picture is selected in the list.
    if (bEinzelbild)
        pBild = pEinzelbild;
    else if (daten.nMarkiert == 1)
        pBild = dokument.GetErstesMarkiertesBild();
    if (pBild) {
        daten.strBildPfad = pBild->GetBildPath();
        daten.nBildKB = GroesseKB(daten.strBildPfad);
    }

    daten.cDaoVersion = CKuvo::GetDaoVersion();
    daten.nSQLite = kuvo.IsOpen() && kuvo.IsSQLite() ? 1 : 0;
    daten.bDuplikate = kuvo.IsOpen() && kuvo.IsDuplikate();
    daten.bReadOnly = kuvo.IsOpen() && kuvo.IsReadOnly();
    return daten;
}
