#include "invoicing/frmFatturaImmediata.h"

#include "common/Twip.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"

#include <QTableView>

frmFatturaImmediata::frmFatturaImmediata(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFatturaImmediata"));
    setWindowTitle(QStringLiteral("Fattura Immediata"));
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_stato.serie = SerieFattura::DaSessione();
    m_frame = new tqExplorerBar(this, this);
}

frmFatturaImmediata::~frmFatturaImmediata() = default;

void frmFatturaImmediata::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
    setWindowTitle(m_stato.serie.DidascaliaFinestra());
    m_stato.lRicercaAttiva = false;
}
