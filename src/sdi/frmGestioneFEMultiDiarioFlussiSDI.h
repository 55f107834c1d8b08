#pragma once

#include "framework/FinestraRecord.h"

class QTextBrowser;

// "Elenco Fatture Elettroniche Importate": the packages that the start-up
// reception downloaded for every company of the installation
// (MultiDiarioFlussiSDI of GestioneFE.db, path slot 15). The list starts on
// the packages not yet taken by their company; the side-menu link switches
// to all of them and back. The one card shows a package's details. Ctrl+Space
// has the package taken again at its company's next opening (Inviato false),
// Ctrl+Insert keeps it from being taken (Inviato true).
//
// The window opens the connection dbFE when it loads, unless it is open
// already, and closes it when it goes only when it opened it.
class frmGestioneFEMultiDiarioFlussiSDI : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneFEMultiDiarioFlussiSDI(QWidget *parent = nullptr);
    ~frmGestioneFEMultiDiarioFlussiSDI() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The list shows every package (true) or only those not yet taken.
    bool MostraTutti() const { return m_tutti; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void AggiornaComandoInviato();
    // Ctrl+Space (false) and Ctrl+Insert (true) on the current package.
    void ImpostaInviato(bool lInviato);

    QWidget *corInput0 = nullptr;
    QTextBrowser *www = nullptr;
    bool m_tutti = false;
    bool m_apertoQui = false;
};
