#pragma once

#include "collections/ArchivioIncassi.h"
#include "framework/FinestraRecord.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

// "Elenco Partite": the open items of the issued documents. The list of the
// documents (open items, or closed ones through the page's command
// "PartiteChiuse"); input card 0 "Importi già Incassati" the document's
// collections (the grid grdInput0, the document's amount, collected amount
// and balance) with the inner card corScheda0 to add, change or delete one
// collection; each is written at once with the item's state, through
// ArchivioIncassi. The side pane shows the document's customer block and
// balance (session value HtmlSaldoCliente).
class frmIncassoFatture : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmIncassoFatture(QWidget *parent = nullptr);
    ~frmIncassoFatture() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void RefreshBrowse(qint32 IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void Stampa(quint8 nScheda) override;

    // The document's figures, as the card's labels show them.
    Currency ImportoDocumento() const { return nImportoDocumento; }
    Currency Incassato() const { return nIncassato; }
    Currency SaldoPartita() const { return nSaldo; }
    bool PartitaChiusa() const { return lPartitaChiusa; }

    // The session values of the window.
    static const QString ChiavePartiteChiuse;
    static const QString ChiaveHtml;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioIncassi Archivio() const;
    // The grid from the database, standing on the collection idCorrente
    // (else on row riga, else on the first).
    void CaricaIncassiPartita(qint32 idCorrente = 0, int riga = 0);
    // The document's amount, collected amount and balance, leaving out row
    // esclusa (-1 none), into the labels.
    void CalcolaSaldoPartita(int esclusa = -1);
    void DimensionaColonneIncassi();
    void AggiornaSaldoHtml();
    // The default note into the empty note field; false when it is not empty.
    bool NotaPredefinita();
    // The default note proposed as the note field gets the focus: set whole
    // and selected, so that what the user types replaces it whole.
    void NotaProposta(Qt::FocusReason motivo);
    // The selected grid row (-1 none) and the strip's buttons for it.
    int RigaSelezionata() const;
    void SelezioneCambiata();
    void ModificaDallaGriglia();

    QTableView *grdInput0 = nullptr;
    QStandardItemModel *m_righe = nullptr;
    QWidget *corScheda0 = nullptr;
    QLineEdit *txtData = nullptr;
    QComboBox *cmbTipo = nullptr;
    QLineEdit *txtNote = nullptr;
    QLineEdit *txtConto = nullptr;
    QLineEdit *txtImporto = nullptr;
    QCheckBox *chkPartita = nullptr;

    DocumentoIncassi m_documento;
    QList<Incasso> m_incassi; // the grid's rows
    Currency nImportoDocumento;
    Currency nIncassato;
    Currency nSaldo;
    bool lPartitaChiusa = false;
    qint32 IDIncasso = 0;
    int nRigaIncasso = -1; // the grid row of the collection in the inner card
    bool lNuovoIncasso = false;
    bool lRicercaAttiva = false;
    bool m_selezionaNota = false; // the note just proposed by a click, to select on its release
};
