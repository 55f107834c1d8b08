/*
 * Passes the frame's list operations on to m_elenco; only the re-read and the choice of the
 * current record's Id add logic here, drawing on the side-menu page and the card shown.
 */
#include "framework/tqExplorerBar.h"

#include "framework/ElencoFrame.h"
#include "framework/PaginaMenu.h"
#include "framework/tqMenuLaterale.h"

#include <QTableView>

// ---- List ----------------------------------------------------------------------

QString tqExplorerBar::ComponiSqlElenco() const
{
    return m_elenco->ComponiSqlElenco();
}

QVariantList tqExplorerBar::ParametriElenco() const
{
    return m_elenco->ParametriElenco();
}

const QueryElenco::Query &tqExplorerBar::QueryInVigore() const
{
    return m_elenco->QueryInVigore();
}

const QString &tqExplorerBar::ChiaveOrdine() const
{
    return m_elenco->ChiaveOrdine();
}

void tqExplorerBar::sincronizzaGriglia()
{
    m_elenco->SincronizzaGriglia();
}

void tqExplorerBar::OrdinaElenco(int n)
{
    m_elenco->OrdinaElenco(n);
}

void tqExplorerBar::CercaElenco(bool filtra)
{
    m_elenco->CercaElenco(filtra);
}

void tqExplorerBar::RileggeDatabase()
{
    // The page's three SQL texts must reach the list before the re-read below; with no page,
    // ImpostaQuery is skipped and the re-read still runs.
    if (PaginaMenu *pagina = m_barHelp->Pagina())
        m_elenco->ImpostaQuery(pagina->Testo(QStringLiteral("SqlSelect")), pagina->Testo(QStringLiteral("SqlFrom")),
                               pagina->Testo(QStringLiteral("SqlWhere")));
    m_elenco->RileggeDatabase();
}

bool tqExplorerBar::PosizionaRecord(qint32 nIDRecord)
{
    return m_elenco->PosizionaRecord(nIDRecord);
}

qint32 tqExplorerBar::IDRecord() const
{
    // 255 is tqFrame::NessunaScheda. An open input card, say card 0, answers with its own
    // m_IDRecord even when the window also has a list.
    if (m_SchedaInput != 255)
        return m_IDRecord;
    if (m_lElenco)
        return m_elenco->IDRecord();
    return 0;
}
