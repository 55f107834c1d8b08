#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QDialog>

class QTableView;
class tqExplorerBar;

// "Elenco dei Paesi e dei Territori Esteri": the lookup list of the foreign
// states of the shared code tables (StatiEsteri of Tabelle, whichever
// company is in line), opened by ElencoCodiceStatiEsteri. A dialog holding
// only its frame over the list grid dbgElenco; the list, its columns and
// search keys come from the window's side-menu page.
class frmTabellaCodiceStatiEsteri : public QDialog, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmTabellaCodiceStatiEsteri(QWidget *parent = nullptr);

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    QTableView *m_dbgElenco = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
