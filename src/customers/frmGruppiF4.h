#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QDialog>

class QTableView;
class tqExplorerBar;

// "Gruppi clienti": the lookup list of the customer groups of the company in
// line (the group field of the groups' print card opens it with F4). A fixed
// dialog holding only its frame over the list grid dbgElenco; the list and
// its columns come from the window's side-menu page.
class frmGruppiF4 : public QDialog, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmGruppiF4(QWidget *parent = nullptr);

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    QTableView *m_dbgElenco = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
