#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioRaggruppamenti.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

// "Tabella Raggruppamenti": the statistical groupings of the services of the
// company in line, also the lookup list of their codes (ElencoRaggruppamenti).
// The list of groupings; input card 0 the grouping (code, description,
// notes), card 1 its services (the grid grdInput1, with an inner card that
// takes a service from the services lookup and the strip's delete to take
// one out). A saved grouping writes each service added or taken out at once;
// a new one keeps them in its grid and writes them with its save, in the same
// transaction, so that leaving it unsaved changes no service. The window holds
// the screen and its events; what it reads and writes goes through
// ArchivioRaggruppamenti.
class frmRaggruppamentiStatistici : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmRaggruppamentiStatistici(QWidget *parent = nullptr);
    ~frmRaggruppamentiStatistici() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void SchedaInternaAnnulla(DatiScheda &aDati, quint8 nScheda, bool Annulla) override;

private:
    ArchivioRaggruppamenti Archivio() const;
    // The grouping read (or an empty one) on the card, and as m_letto.
    void Mostra(DatiScheda &aDati, const Raggruppamento &raggruppamento);
    // The grid from the services of the grouping read.
    void CaricaPrestazioni();
    void AggiungiRiga(const PrestazioneRaggruppata &prestazione);
    QStringList SigleGriglia() const;
    void AdattaGriglia();

    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QTableView *grdInput1 = nullptr;
    QStandardItemModel *m_prestazioni = nullptr;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtPrestazione = nullptr;

    // The grouping as it was read (or saved last).
    Raggruppamento m_letto;
    // A new grouping, not saved yet: its grid is only in memory.
    bool m_nuovo = false;
};
