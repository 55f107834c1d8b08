#pragma once

#include "customers/ArchivioGruppi.h"
#include "framework/FinestraRecord.h"

#include <vector>

class GrigliaRighe;
class QCheckBox;
class QLineEdit;

// "Organizzazione clienti": the customer groups of the company in line. The
// list of groups; input card 0 the group (code, description, notes), card 1
// its members (a vector of rows shown in the grid grdInput1 through its
// column table, with an inner card to add a customer by its code and the
// strip's delete to take one out); print card 0 the list of groups with
// their members, of every group or of one. The cards are built from the
// field table (Definizioni), the labels the window writes are named
// (EtichettaGruppi). The window holds the screen and its events; what it
// reads and writes goes through ArchivioGruppi, the printed list through
// StampaElencoGruppi. The model of every record window
// (framework/FinestraRecord.h).
class frmGruppi : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGruppi(QWidget *parent = nullptr);
    ~frmGruppi() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void Stampa(quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The cards, from the field table.
    void CostruisciSchedaGruppo();
    void CostruisciSchedaNominativi();
    void CostruisciStampa();
    // The store on the company's connection.
    ArchivioGruppi Archivio() const;
    // Whether the customer typed is in a group already (the warning's labels).
    void AvvisoNominativo();
    void NascondiAvviso();
    // The members from the store, shown in the grid standing on the customer
    // of that code (else on the last row when ultima, else on none).
    void CaricaNominativi(qint64 codiceCorrente = 0, bool ultima = false);
    void chkGruppo_Click();

    QLineEdit *txtSigla = nullptr;
    GrigliaRighe *grdInput1 = nullptr;
    // The group's members, as the grid shows them.
    std::vector<NominativoGruppo> m_nominativi;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtCodNominativo = nullptr;
    QCheckBox *chkGruppo = nullptr;
    QLineEdit *txtGruppo = nullptr;

    // The group as it was read (or saved last): a save writes over these values.
    Gruppo m_letto;
};
