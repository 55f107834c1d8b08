#pragma once

#include "framework/ElenchiRicerca.h"
#include "framework/tqExplorerBarHost.h"

#include <QDialog>
#include <QPointer>

class QHelpEvent;
class QItemSelectionModel;
class QModelIndex;
class QTableView;
class tqExplorerBar;

// The common shape of the lookup (F4) list windows: a small dialog (resizable),
// centred, covered by its frame tqExplorerBar1 in list mode over the list
// grid dbgElenco; the list, its columns and search options come from the
// window's side-menu page (Menu/mnu<name without frm>.HTM). The frame
// searches, orders and chooses; Ricerca runs the window modally and writes
// the chosen row back into the calling field.
//
// A window with a description panel keeps the panel's HTML in its session
// value (HtmlCassa ...), which its page shows: the panel follows the list's
// current row and stays empty while the user types in the page's search box.
class FinestraElencoF4 : public QDialog, public tqExplorerBarHost
{
    Q_OBJECT
public:
    // The lookup window nome (one of ElenchiRicerca::Elenchi()).
    explicit FinestraElencoF4(const QString &nome, QWidget *parent = nullptr);
    ~FinestraElencoF4() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }
    QTableView *dbgElenco() const { return m_dbgElenco; }
    const ElenchiRicerca::Elenco &Elenco() const { return m_elenco; }
    // The side menu's search box has the focus (panel windows).
    bool CampoRicercaAttivo() const { return m_campoRicerca; }
    // The text of the list's cell does not fit in it: it shows whole in a tooltip.
    bool TestoTagliato(const QModelIndex &indice) const;

    // Frame events.
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The panel from the list's current row.
    void AggiornaDescrizione();
    bool suggerimentoCella(QHelpEvent *evento);
    void seguiGriglia();

    ElenchiRicerca::Elenco m_elenco;
    QTableView *m_dbgElenco = nullptr;
    tqExplorerBar *m_frame = nullptr;
    QPointer<QItemSelectionModel> m_selezione;
    bool m_campoRicerca = false;
};
