#pragma once

#include "framework/FinestraRecord.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Clienti Selezionati": the check list of the customers of a run. Every
// row of the selection with its customer (code, name, VAT number; empty for
// a customer deleted since), ticked as its Flag; a tick is stored at once and
// the new count goes to the host window (OspiteSelezionati). "Seleziona
// tutti" and "Deseleziona tutti" tick every row. The card's header counts the
// ticked customers; the only button closes.
class frmClientiSelezionati2 : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmClientiSelezionati2(QWidget *parent = nullptr);
    ~frmClientiSelezionati2() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;

    int Totale() const { return m_totale; }
    int Selezionati() const { return m_selezionati; }

protected:
    bool event(QEvent *e) override;

private:
    void Conta();
    void Intestazione();
    QString TestoIntestazione() const;
    void Spunta(QTreeWidgetItem *riga, int colonna);
    void SpuntaTutti(bool lFlag);

    QTreeWidget *lswClienti = nullptr;
    QPushButton *lnkSelezionaTutti = nullptr;
    QPushButton *lnkDeselezionaTutti = nullptr;
    int m_totale = 0;
    int m_selezionati = 0;
    bool m_caricamento = false;
};
