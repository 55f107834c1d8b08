#pragma once

#include "archiving/ArchivioPacchetti.h"
#include "framework/FinestraRecord.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Creazione del Pacchetto di Archiviazione": the archiving packages of the
// company in line. The list of packages; input card 0 the period, the
// description and a folder to pick (not stored); card 1 the persons
// responsible (the grid grdInput1, with an inner card to add or change one
// and the strip's delete). The grid is the only copy of the persons until the
// package is saved, all of it in one transaction (ArchivioPacchetti).
class frmCreazionePacchettoArchiviazione : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 {
        DatoDal = 0,
        DatoAl,
        DatoDescrizione,
        DatoTarget,
        DatoDenominazione,
        DatoNome,
        DatoCNS,
        DatoCodiceFiscale,
        DatoPartitaIva,
        DatoRuolo,
        DatoAltroRuolo,
        NumeroDati
    };
    // The columns of the persons grid, from 0 (the eighth holds the person's Id).
    enum Colonna : int {
        ColDenominazione = 0,
        ColNome,
        ColCNS,
        ColCodiceFiscale,
        ColPartitaIva,
        ColRuolo,
        ColAltroRuolo,
        ColId,
        NumeroColonne
    };

    static const QString MessaggioResponsabiliNonLetti;

    explicit frmCreazionePacchettoArchiviazione(QWidget *parent = nullptr);
    ~frmCreazionePacchettoArchiviazione() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;

    // The persons as the grid holds them.
    const QList<Responsabile> &Responsabili() const { return m_responsabili; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioPacchetti Archivio() const;
    // The grid from m_responsabili, standing on row riga (none when out of range).
    void CaricaGriglia(int riga);
    // Loads the persons of the package; a failure leaves the card unsavable.
    void CaricaResponsabili(qint32 idPacchetto);
    void AdattaColonneResponsabili();
    int RigaSelezionata() const;
    void cmbRuolo_Click();
    void cmdSfoglia_Click();

    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QTableView *grdInput1 = nullptr;
    QStandardItemModel *m_griglia = nullptr;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtDenominazione = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCNS = nullptr;
    QLineEdit *txtCodiceFiscale = nullptr;
    QLineEdit *txtPartitaIva = nullptr;
    QComboBox *cmbRuolo = nullptr;
    QLineEdit *txtAltroRuolo = nullptr;

    // The package as read (or saved last): a save writes over these values.
    Pacchetto m_letto;
    QList<Responsabile> m_responsabili;
    bool m_responsabiliLetti = true;
    // The inner card: a new row, else the row being changed.
    bool m_nuovaRiga = false;
    int m_rigaModificata = -1;
};
