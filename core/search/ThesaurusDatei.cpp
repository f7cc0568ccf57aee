#include "core/search/ThesaurusDatei.h"

#include "core/list/Bilddatenhelper.h"

// Placeholder bodies, replaced by the thesaurus file work.

namespace ThesaurusDatei {

QString GetThesaurusFileName(const PrivateProfile&)
{
    return {};
}

QString GetThesaurusFileName()
{
    return {};
}

void GetThesaurusText(const quint16*, int, QString& out, bool)
{
    out.clear();
}

} // namespace ThesaurusDatei
