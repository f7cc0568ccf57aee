#pragma once
// INFODLG_DATEN: what the database information dialog of the administration library shows.
// The main window fills it from the open database and the shown list before the dialog
// runs (the shell's CDatenbankInfo); the dialog only reads it. Field order as the dialog
// has always taken it.
//
// Plain data, no thread affinity.

#include <QtCore/QString>

struct INFODLG_DATEN
{
    QString strName; ///< display name of the open database
    QString strVerzeichnis; ///< its folder
    QString strBemerkung; ///< the remark of its info file
    int nAnzahl = 0; ///< records in the database
    int nGroesseKB = 0; ///< the database file in KB (toward zero; 0 when unreadable)
    int nReserve = 0; ///< always 0
    int nAngezeigt = 0; ///< pictures of the shown list
    int nMarkiert = 0; ///< selected pictures of the shown list
    int nBildKB = 0; ///< the file of the picture in question in KB (0: none or unreadable)
    QString strBildPfad; ///< that picture's file path (empty: none)
    char cDaoVersion = 0; ///< the selected engine mark, '#' or '$' (0 before any)
    int nSQLite = 0; ///< 1 for an SQLite database file
    bool bDuplikate = false; ///< the database keeps copies of its picture files
    bool bReadOnly = false; ///< the database is open read-only
};
