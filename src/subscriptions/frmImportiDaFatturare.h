#pragma once

#include "customers/SchedaAddebito.h"
#include "framework/FinestraRecord.h"
#include "subscriptions/ArchivioImportiDaFatturare.h"
#include "subscriptions/SelezioneImportiDaFatturare.h"

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// "Addebiti a Clienti": the charge queue. The list of the charges not
// invoiced; input card 0 a charge for a customer, typed free or from a
// service code (its text, kind, quantity, price, VAT code and account), its
// contributions preview and the note of the pro-forma that holds it; print
// card 0 the list of the charges still to invoice. The side pane shows the
// period and origin of the list's charge and whether its customer is
// suspended. What it reads and writes goes through
// ArchivioImportiDaFatturare; the card's rules are the customer card's
// charges card (SchedaAddebito); the printout is StampaImportiDaFatturare.
class frmImportiDaFatturare : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmImportiDaFatturare(QWidget *parent = nullptr);
    ~frmImportiDaFatturare() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void RefreshBrowse(qint32 IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void Stampa(quint8 nScheda) override;
    // The list of the choice printed over finestra: nothing to list, or
    // charges that cannot be read, told with finestra's caption as title.
    static void StampaLista(QWidget *finestra, SceltaImportiDaFatturare scelta);

    // Shows or hides the quantity and the unit price with their captions;
    // the amount stands after them when shown, first on its row when hidden.
    void MostraQuantita(bool visibile);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioImportiDaFatturare Archivio() const;
    // The card's values with what the controls hold now.
    SchedaAddebito::ValoriScheda ValoriCorrenti() const;
    // The values into the controls and the information lines.
    void MostraValori(const SchedaAddebito::ValoriScheda &v);
    // The description left: a service code fills the charge.
    void CompletaDescrizione();
    void CambiaImporti(bool quantita, const QString &testo);
    void FuocoImporti(bool importo);
    void AggiornaContributi();
    void AggiornaDettaglioAddebito();

    QLineEdit *txtCliente = nullptr;
    QPlainTextEdit *txtFattura = nullptr;
    QLineEdit *txtQuantita = nullptr;
    QLineEdit *txtImpUnitario = nullptr;
    QLineEdit *txtImporto = nullptr;
    QLineEdit *txtPeriodoDal = nullptr;
    QLineEdit *txtPeriodoAl = nullptr;
    QRadioButton *optListaCompleta = nullptr;
    QRadioButton *optImportiDaFatturare = nullptr;
    QRadioButton *optImportiClientiSospesi = nullptr;
    QHBoxLayout *m_rigaImporti = nullptr;

    // The charge in the card: a new one (from SchedaAzzera) or the one read.
    bool m_nuovo = true;
    ImportoDaFatturare m_letto;
    SchedaAddebito::ValoriScheda m_valori;
    CasseContributi m_casse;
    // The side menu's search box has the focus: the pane waits.
    bool m_campoRicercaAttivo = false;
    // The window itself is writing the amounts.
    bool m_ricalcolo = false;
};
