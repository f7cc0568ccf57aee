#pragma once
// The document and the program INI the core reaches through the program.
// One group of what the program installs into the core (CoreServices::document); a file that
// reads only this group includes only this header and reads it through current().

class CKuvoIniDatenbank;
class IBildDokument;
class IKuvoDokument;
class PrivateProfile;

struct DocumentServices
{
    /// The program INI that an empty file name stands for (CIniFile); null: reads give the
    /// defaults, writes fail.
    PrivateProfile* programProfile = nullptr;
    /// What the database access object needs of the document (CKuvo::GetDokument).
    IKuvoDokument* databaseDocument = nullptr;
    /// What picture records need of the document (BildServices::GetDokument).
    IBildDokument* pictureDocument = nullptr;
    /// The registry's link to the database layer (CKuvoIni::GetDatenbank); the program
    /// installs CKuvo::GetIniDatenbank(). Null: the registry cannot delete a database's
    /// files, count its pictures or read its remark.
    CKuvoIniDatenbank* registryDatabase = nullptr;

    /// This group of the installed set (CoreServices::current().document).
    static const DocumentServices& current();
};
