#pragma once

#include "framework/tqExplorerBarHost.h"
#include "invoicing/StatoFattura.h"

#include <QWidget>

class QTableView;
class tqExplorerBar;

// "Fattura Immediata": the one window in which the immediate invoices, the
// credit notes and the integration documents of every numbering series are
// entered, shown, changed, deleted, printed and e-mailed. The series is
// taken from the session values when the window starts (SerieFattura).
class frmFatturaImmediata : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    static constexpr quint8 NumeroDati = 30;

    explicit frmFatturaImmediata(QWidget *parent = nullptr);
    ~frmFatturaImmediata() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }
    // The state the editor's steps share.
    StatoFattura &Stato() { return m_stato; }
    const StatoFattura &Stato() const { return m_stato; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    tqExplorerBar *m_frame = nullptr;
    QTableView *m_dbgElenco = nullptr;
    StatoFattura m_stato;
};
