/*
 * Builds a dialog with an encoder and a decoder tab and fills both lists in the constructor, so
 * the sheet is complete before DoModal runs it.
 */
#include "shell/info/SheetIntern.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/info/PageDecoder.h"
#include "shell/info/PageEncoder.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CSheetIntern::CSheetIntern(int nIDCaption, QWidget* parent, int nSeite, Quelle quelle)
    : QDialog(parent)
{
    setObjectName(u"sheet_intern"_s);
    setWindowTitle(StringTable::load(nIDCaption));
    m_pTabs = new QTabWidget(this);
    m_pEncoder = new CPageEncoder(m_pTabs);
    m_pDecoder = new CPageDecoder(m_pTabs);
    m_pTabs->addTab(m_pEncoder, u"Encoder"_s);
    m_pTabs->addTab(m_pDecoder, u"Decoder"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    resize(760, 520);

    // An empty std::function tests false, and calling it would throw, hence the choice before the
    // call.
    m_pEncoder->OnInitDialog(quelle.encoder ? quelle.encoder() : CCodecListe::Encoder());
    m_pDecoder->OnInitDialog(quelle.decoder ? quelle.decoder() : CCodecListe::Decoder());
    // With a number outside the tabs, the first page stays in front.
    if (nSeite >= 0 && nSeite < m_pTabs->count())
        m_pTabs->setCurrentIndex(nSeite);
}

CSheetIntern::~CSheetIntern() = default;

int CSheetIntern::Zeige(QWidget* parent)
{
    // The sheet lives on the stack: exec returns once it is closed, and the sheet and its pages
    // are then destroyed.
    CSheetIntern sheet(Res::IDS_INTERNE_INFORMATIONEN, parent, 0);
    return sheet.DoModal();
}
