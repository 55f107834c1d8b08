#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QDialog>

class QTableView;
class tqExplorerBar;

// "Elenco Numeri Registrazione": the lookup of the hub's client numbers (F4
// in a client-number field): one row per number, with the name of its first
// flow. A fixed dialog holding only its frame over the list; the list and its
// columns come from the window's side-menu page.
class frmSDINumeriRegistrazioneF4 : public QDialog, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmSDINumeriRegistrazioneF4(QWidget *parent = nullptr);

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    QTableView *m_dbgElenco = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
