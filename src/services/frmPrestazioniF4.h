#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QDialog>

class QTableView;
class tqExplorerBar;

// "Prestazioni": the plain lookup list of the company's services, opened by
// ElencoPrestazioniF4 for the range fields of the services' print card. A
// fixed dialog holding only its frame over the list grid dbgElenco; the
// list, its columns and search keys come from the window's side-menu page.
class frmPrestazioniF4 : public QDialog, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmPrestazioniF4(QWidget *parent = nullptr);

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    QTableView *m_dbgElenco = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
